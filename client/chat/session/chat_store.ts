// The chat sessions of every conversation opened since sign-in, and the turns that write into them. A turn
// appends its messages at once, folds each stream event into the last message, and when it ends, however it
// ends, leaves the session not streaming and refreshes what the server changed. Anything a turn does after a
// sign-in or sign-out reset is dropped: the emptied session is never recreated by a late answer.
import type { QueryClient } from '@tanstack/react-query';
import { createStore } from 'zustand/vanilla';
import { errorText as defaultErrorText } from '../../core/api/errors';
import type { StreamEvent } from '../../core/stream/event_stream';
import { chatKeys } from '../conversations/query_keys';
import { invalidateAfterTurn } from '../conversations/query_options';
import type { ChatRequest, StreamCallbacks } from '../conversations/chat_api';
import type { AttachmentRef, ChatMessage } from '../conversations/records';
import { foldEvent } from './event_folding';
import { assistantPlaceholder, isLocalId, localUserMessage } from './local_messages';
import { ReasoningTimers } from './reasoning_timers';

export interface ChatSession {
  messages: ChatMessage[];
  streaming: boolean;
  controller: AbortController | null;
}

export const EMPTY_SESSION: ChatSession = Object.freeze({ messages: [], streaming: false, controller: null });

export interface SendInput {
  conversationId: string;
  content: string;
  model?: string | null;
  skillId?: string | null;
  attachmentIds?: readonly string[];
  attachmentNames?: readonly AttachmentRef[];
}

export interface RegenerateInput {
  conversationId: string;
  model?: string | null;
  skillId?: string | null;
}

export interface EditInput extends RegenerateInput {
  messageId: string;
  content: string;
}

export interface ChatState {
  sessions: Record<string, ChatSession>;
  send: (input: SendInput) => Promise<void>;
  regenerate: (input: RegenerateInput) => Promise<void>;
  editAndResend: (input: EditInput) => Promise<void>;
  stop: (conversationId: string) => void;
  hydrate: (conversationId: string, messages: readonly ChatMessage[]) => void;
  markFolded: (conversationId: string, ids: ReadonlySet<string>) => void;
  adoptServerIds: (conversationId: string, messages: readonly ChatMessage[]) => void;
  /** Aborts every running turn and forgets every session. */
  reset: () => void;
}

export interface ChatStoreDeps {
  stream: (body: ChatRequest, callbacks: StreamCallbacks) => Promise<void>;
  queryClient: QueryClient;
  toastError: (text: string) => void;
  /** The text of an "error" event. */
  eventErrorText: (code: unknown, message: unknown) => string;
  errorText?: (error: unknown) => string;
  now?: () => number;
}

export function sessionOf(
  state: Pick<ChatState, 'sessions'>,
  conversationId: string | null | undefined,
): ChatSession {
  return (conversationId && state.sessions[conversationId]) || EMPTY_SESSION;
}

type TurnKind = 'send' | 'regenerate' | 'edit';

function requestBody(
  conversationId: string,
  choices: { model?: string | null; skillId?: string | null },
  fields: Partial<ChatRequest>,
): ChatRequest {
  const body: ChatRequest = { conversation_id: conversationId, ...fields };
  if (choices.model) body.model = choices.model;
  if (choices.skillId) body.skill_id = choices.skillId;
  if (body.attachment_ids && body.attachment_ids.length === 0) delete body.attachment_ids;
  return body;
}

function withLast(
  messages: readonly ChatMessage[],
  change: (last: ChatMessage) => ChatMessage,
): ChatMessage[] {
  const last = messages.at(-1);
  return last ? [...messages.slice(0, -1), change(last)] : [...messages];
}

function notPending(message: ChatMessage): ChatMessage {
  return message.pending ? { ...message, pending: false } : message;
}

export function createChatStore(deps: ChatStoreDeps) {
  const now = deps.now ?? Date.now;
  const errorText = deps.errorText ?? defaultErrorText;
  const timers = new ReasoningTimers();
  // Bumped by every reset; a turn started under an older generation no longer touches the store.
  let generation = 0;

  return createStore<ChatState>()((set, get) => {
    const updateSession = (conversationId: string, change: (session: ChatSession) => ChatSession) => {
      const session = get().sessions[conversationId];
      if (!session) return;
      const next = change(session);
      if (next !== session) set({ sessions: { ...get().sessions, [conversationId]: next } });
    };

    const finishTimer = (conversationId: string) => {
      const total = timers.finish(conversationId, now());
      if (total !== undefined) {
        updateSession(conversationId, (session) => ({
          ...session,
          messages: withLast(session.messages, (last) => ({ ...last, reasoning_ms: total })),
        }));
      }
    };

    const applyEvent = (conversationId: string, event: StreamEvent) => {
      const session = get().sessions[conversationId];
      const last = session?.messages.at(-1);
      if (!session || !last) return;
      const outcome = foldEvent(last, event, {
        conversationId,
        now: now(),
        timers,
        errorText: deps.eventErrorText,
      });
      updateSession(conversationId, (current) => ({
        ...current,
        messages: withLast(current.messages, () => outcome.message),
      }));
      if (outcome.error !== undefined) deps.toastError(outcome.error);
      if (outcome.assetsChanged)
        void deps.queryClient.invalidateQueries({ queryKey: chatKeys.assets(conversationId) });
    };

    const runTurn = async (
      conversationId: string,
      kind: TurnKind,
      messages: ChatMessage[],
      body: ChatRequest,
    ) => {
      const turnGeneration = generation;
      const before = get().sessions[conversationId]?.messages ?? [];
      const controller = new AbortController();
      set({ sessions: { ...get().sessions, [conversationId]: { messages, streaming: true, controller } } });
      const current = () => generation === turnGeneration;
      let received = false;

      await deps.stream(body, {
        signal: controller.signal,
        onEvent: (event) => {
          received = true;
          if (current()) applyEvent(conversationId, event);
        },
        onError: (error) => {
          if (controller.signal.aborted || !current()) return;
          const text = errorText(error);
          deps.toastError(text);
          if (kind !== 'send' && !received) {
            updateSession(conversationId, (session) => ({ ...session, messages: [...before] }));
          } else {
            updateSession(conversationId, (session) => ({
              ...session,
              messages: withLast(session.messages, (last) => ({ ...last, error: text })),
            }));
          }
        },
      });

      if (!current()) return;
      finishTimer(conversationId);
      updateSession(conversationId, (session) => {
        // A newer turn of this conversation owns the session now.
        if (session.controller !== controller && session.controller !== null) return session;
        return { messages: withLast(session.messages, notPending), streaming: false, controller: null };
      });
      invalidateAfterTurn(deps.queryClient, conversationId);
    };

    const canReplace = (conversationId: string) => {
      const session = get().sessions[conversationId];
      return session !== undefined && !session.streaming;
    };

    return {
      sessions: {},

      send: (input) => {
        const existing = get().sessions[input.conversationId]?.messages ?? [];
        const at = now();
        const user = localUserMessage(input.content, input.attachmentNames ?? [], at);
        const messages = [...existing, user, assistantPlaceholder(at, user)];
        const body = requestBody(input.conversationId, input, {
          content: input.content,
          attachment_ids: [...(input.attachmentIds ?? [])],
        });
        return runTurn(input.conversationId, 'send', messages, body);
      },

      regenerate: async (input) => {
        if (!canReplace(input.conversationId)) return;
        const existing = get().sessions[input.conversationId]!.messages;
        const lastUser = existing.findLastIndex((message) => message.role === 'user');
        if (lastUser < 0) return;
        const messages = [
          ...existing.slice(0, lastUser + 1),
          assistantPlaceholder(now(), existing[lastUser]!),
        ];
        await runTurn(
          input.conversationId,
          'regenerate',
          messages,
          requestBody(input.conversationId, input, { regenerate: true }),
        );
      },

      editAndResend: async (input) => {
        if (!canReplace(input.conversationId)) return;
        const existing = get().sessions[input.conversationId]!.messages;
        const index = existing.findIndex((message) => message.id === input.messageId);
        const edited = existing[index];
        if (!edited || edited.role !== 'user') return;
        const at = now();
        const user = localUserMessage(input.content, edited.attachments, at);
        const messages = [...existing.slice(0, index), user, assistantPlaceholder(at, user)];
        const body = requestBody(input.conversationId, input, {
          content: input.content,
          edit_message_id: input.messageId,
          attachment_ids: edited.attachments.map((attachment) => attachment.id),
        });
        await runTurn(input.conversationId, 'edit', messages, body);
      },

      stop: (conversationId) => {
        const session = get().sessions[conversationId];
        if (!session) return;
        session.controller?.abort();
        finishTimer(conversationId);
        updateSession(conversationId, (current) => ({
          messages: withLast(current.messages, notPending),
          streaming: false,
          controller: null,
        }));
      },

      hydrate: (conversationId, messages) => {
        const session = get().sessions[conversationId];
        if (session && (session.streaming || session.messages.length > 0)) return;
        const shown = messages
          .filter((message) => message.role !== 'tool')
          .map((message) =>
            message.usage?.endpoint_name
              ? { ...message, endpoint_name: message.usage.endpoint_name }
              : message,
          );
        set({
          sessions: {
            ...get().sessions,
            [conversationId]: { messages: shown, streaming: false, controller: null },
          },
        });
      },

      markFolded: (conversationId, ids) => {
        updateSession(conversationId, (session) => {
          let changed = false;
          const messages = session.messages.map((message) => {
            const folded = ids.has(message.id);
            if (Boolean(message.folded) === folded) return message;
            changed = true;
            return { ...message, folded };
          });
          return changed ? { ...session, messages } : session;
        });
      },

      adoptServerIds: (conversationId, serverMessages) => {
        updateSession(conversationId, (session) => {
          if (session.streaming) return session;
          const serverUsers = serverMessages.filter((message) => message.role === 'user');
          const localUsers = session.messages.filter((message) => message.role === 'user');
          if (serverUsers.length !== localUsers.length) return session;
          const adopted = new Map<ChatMessage, string>();
          localUsers.forEach((message, index) => {
            const serverId = serverUsers[index]!.id;
            if (isLocalId(message.id) && message.id !== serverId) adopted.set(message, serverId);
          });
          if (adopted.size === 0) return session;
          return {
            ...session,
            messages: session.messages.map((message) => {
              const id = adopted.get(message);
              return id === undefined ? message : { ...message, id };
            }),
          };
        });
      },

      reset: () => {
        generation += 1;
        for (const session of Object.values(get().sessions)) session.controller?.abort();
        timers.clear();
        set({ sessions: {} });
      },
    };
  });
}
