// Brings the server's view of the open conversation into the chat session whenever its detail arrives or
// changes, and refreshes the context figure after every finished turn.
import { useQueryClient } from '@tanstack/react-query';
import { useEffect, useRef } from 'react';
import { chatKeys } from '../conversations/query_keys';
import type { ConversationDetail } from '../conversations/records';
import { chatStore } from '../session/chat_store_instance';

export function useConversationSync(
  conversationId: string | undefined,
  detail: ConversationDetail | undefined,
  applyConversation: (skillId: string | null, model: string | null) => void,
): void {
  const apply = useRef(applyConversation);
  useEffect(() => {
    apply.current = applyConversation;
  });
  useEffect(() => {
    if (!conversationId || !detail || detail.id !== conversationId) return;
    apply.current(detail.skill_id, detail.model);
    const store = chatStore.getState();
    store.markFolded(conversationId, new Set(detail.messages.filter((m) => m.folded).map((m) => m.id)));
    store.hydrate(conversationId, detail.messages);
    store.adoptServerIds(conversationId, detail.messages);
  }, [conversationId, detail]);
}

/** Each time the conversation stops streaming, its context estimate is fetched again. A turn ended by the
 *  sign-out reset leaves no session behind, and then nothing is fetched: the request would go out without the
 *  user who asked for it. */
export function useContextRefresh(conversationId: string | undefined, streaming: boolean): void {
  const queryClient = useQueryClient();
  const wasStreaming = useRef(streaming);
  useEffect(() => {
    const ended = wasStreaming.current && !streaming;
    if (ended && conversationId && chatStore.getState().sessions[conversationId]) {
      void queryClient.invalidateQueries({ queryKey: chatKeys.context(conversationId) });
    }
    wasStreaming.current = streaming;
  }, [conversationId, streaming, queryClient]);
}
