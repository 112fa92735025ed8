// Messages the client appends before the server has said anything: their ids begin with "local-" until the
// server's ids replace them, and their `client_key` keeps the row's identity across that change.
import type { AttachmentRef, ChatMessage } from '../conversations/records';

export const LOCAL_ID_PREFIX = 'local-';

function randomBase36(): string {
  return Math.random().toString(36).slice(2, 12);
}

function localMessage(role: 'user' | 'assistant', now: number, content: string): ChatMessage {
  return {
    id: `${LOCAL_ID_PREFIX}${role}-${now}`,
    client_key: `${role}-${now}-${randomBase36()}`,
    role,
    content,
    attachments: [],
    tool_calls: [],
    sources: [],
    created_at: new Date(now).toISOString(),
    usage: null,
  };
}

export function localUserMessage(
  content: string,
  attachments: readonly AttachmentRef[],
  now: number,
): ChatMessage {
  return {
    ...localMessage('user', now, content),
    attachments: attachments.map(({ id, filename }) => ({ id, filename })),
  };
}

/**
 * The answer being written carries the files of the message it answers, as the server stores it: links in the
 * answer that name those files open them while it streams, not only after the thread is loaded again.
 */
export function assistantPlaceholder(now: number, answered: Pick<ChatMessage, 'attachments'>): ChatMessage {
  return { ...localMessage('assistant', now, ''), attachments: answered.attachments, pending: true };
}

export function isLocalId(id: string): boolean {
  return id.startsWith(LOCAL_ID_PREFIX);
}
