// A conversation's session as the screen draws it: the store takes every stream event as it arrives, but the
// screen is told at most once per animation frame, however fast the deltas come.
import { useEffect, useState } from 'react';
import { sessionOf, type ChatSession } from '../session/chat_store';
import { chatStore } from '../session/chat_store_instance';

export function useFrameSession(conversationId: string | undefined): ChatSession {
  const [session, setSession] = useState(() => sessionOf(chatStore.getState(), conversationId));
  useEffect(() => {
    let frame: number | null = null;
    const sync = () => setSession(sessionOf(chatStore.getState(), conversationId));
    sync();
    const unsubscribe = chatStore.subscribe(() => {
      frame ??= requestAnimationFrame(() => {
        frame = null;
        sync();
      });
    });
    return () => {
      unsubscribe();
      if (frame !== null) cancelAnimationFrame(frame);
    };
  }, [conversationId]);
  return session;
}
