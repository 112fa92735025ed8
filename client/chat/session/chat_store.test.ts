import { QueryClient } from '@tanstack/react-query';
import { describe, expect, it, vi } from 'vitest';
import { NetworkError } from '../../core/api/errors';
import type { StreamEvent } from '../../core/stream/event_stream';
import type { ChatRequest, StreamCallbacks } from '../conversations/chat_api';
import type { ChatMessage } from '../conversations/records';
import { createChatStore, sessionOf } from './chat_store';

type Step = StreamEvent | { fail: unknown } | { wait: Promise<void> };

/** A store whose streams play the given steps; each turn takes the next script. */
function harness(...scripts: Step[][]) {
  const bodies: ChatRequest[] = [];
  const toasts: string[] = [];
  const queryClient = new QueryClient();
  const invalidated: unknown[][] = [];
  vi.spyOn(queryClient, 'invalidateQueries').mockImplementation((filters) => {
    invalidated.push([...(filters?.queryKey ?? [])]);
    return Promise.resolve();
  });
  let clock = 1000;
  const stream = vi.fn(async (body: ChatRequest, callbacks: StreamCallbacks) => {
    bodies.push(body);
    for (const step of scripts.shift() ?? []) {
      if (callbacks.signal?.aborted) return;
      if ('wait' in step) await step.wait;
      else if ('fail' in step) return callbacks.onError?.(step.fail);
      else callbacks.onEvent(step);
    }
  });
  const store = createChatStore({
    stream,
    queryClient,
    toastError: (text) => toasts.push(text),
    eventErrorText: (_code, message) => String(message),
    now: () => clock,
  });
  const messages = (id = 'c1') => sessionOf(store.getState(), id).messages;
  return { store, bodies, toasts, invalidated, messages, stream, tick: (ms: number) => (clock += ms) };
}

const ev = (type: StreamEvent['type'], data: unknown = {}): StreamEvent => ({ type, data });

function serverMessage(
  id: string,
  role: ChatMessage['role'],
  fields: Partial<ChatMessage> = {},
): ChatMessage {
  return {
    id,
    role,
    content: id,
    attachments: [],
    tool_calls: [],
    sources: [],
    created_at: '',
    usage: null,
    ...fields,
  };
}

function deferred() {
  let release!: () => void;
  const promise = new Promise<void>((resolve) => (release = resolve));
  return { promise, release };
}

describe('send', () => {
  it('streams the answer into a placeholder and ends the turn', async () => {
    const h = harness([
      ev('message_start', { message_id: 'a1', model: 'm' }),
      ev('text_delta', { delta: 'Hi' }),
      ev('message_end'),
    ]);
    await h.store
      .getState()
      .send({ conversationId: 'c1', content: 'hello', model: 'm', skillId: 'auto', attachmentIds: [] });
    expect(h.bodies).toEqual([{ conversation_id: 'c1', content: 'hello', model: 'm', skill_id: 'auto' }]);
    const [user, answer] = h.messages();
    expect(user).toMatchObject({ role: 'user', content: 'hello', id: 'local-user-1000' });
    expect(user!.client_key).toMatch(/^user-1000-[0-9a-z]+$/);
    expect(answer).toMatchObject({ id: 'a1', content: 'Hi', pending: false });
    expect(sessionOf(h.store.getState(), 'c1')).toMatchObject({ streaming: false, controller: null });
    expect(h.invalidated).toEqual([['conversations'], ['conversation', 'c1'], ['chat-assets', 'c1']]);
  });

  it('lets the answer link to the files sent with the question while it streams', async () => {
    const h = harness([ev('text_delta', { delta: 'See a.txt' })]);
    await h.store.getState().send({
      conversationId: 'c1',
      content: 'hello',
      attachmentIds: ['f1'],
      attachmentNames: [{ id: 'f1', filename: 'a.txt' }],
    });
    expect(h.messages().map((m) => m.attachments)).toEqual([
      [{ id: 'f1', filename: 'a.txt' }],
      [{ id: 'f1', filename: 'a.txt' }],
    ]);
  });

  it('keeps the user message and stores the error when the stream fails before any event', async () => {
    const h = harness([{ fail: new NetworkError() }]);
    await h.store.getState().send({ conversationId: 'c1', content: 'hello' });
    expect(h.messages().map((m) => [m.role, m.content, m.error, m.pending])).toEqual([
      ['user', 'hello', undefined, undefined],
      ['assistant', '', 'Cannot reach the server', false],
    ]);
    expect(h.toasts).toEqual(['Cannot reach the server']);
  });

  it('keeps what arrived when the stream fails midway', async () => {
    const h = harness([ev('text_delta', { delta: 'part' }), { fail: new NetworkError() }]);
    await h.store.getState().send({ conversationId: 'c1', content: 'hello' });
    expect(h.messages()[1]).toMatchObject({ content: 'part', error: 'Cannot reach the server' });
  });

  it('shows an error event and reads on', async () => {
    const h = harness([
      ev('error', { code: 'x', message: 'Model said no' }),
      ev('text_delta', { delta: 'after' }),
    ]);
    await h.store.getState().send({ conversationId: 'c1', content: 'hello' });
    expect(h.toasts).toEqual(['Model said no']);
    expect(h.messages()[1]).toMatchObject({ error: 'Model said no', content: 'after' });
  });

  it('refreshes the chat data when a tool produced files', async () => {
    const h = harness([
      ev('tool_call_end', { tool_call_id: 'x', status: 'done', result: { files: [{ id: 'f' }] } }),
    ]);
    await h.store.getState().send({ conversationId: 'c1', content: 'hello' });
    expect(h.invalidated[0]).toEqual(['chat-assets', 'c1']);
  });
});

describe.each(['regenerate', 'edit'] as const)('%s', (kind) => {
  const start = (h: ReturnType<typeof harness>) =>
    kind === 'regenerate'
      ? h.store.getState().regenerate({ conversationId: 'c1', model: 'm' })
      : h.store
          .getState()
          .editAndResend({ conversationId: 'c1', messageId: 'u1', content: 'changed', model: 'm' });
  const thread = [
    serverMessage('u1', 'user', { attachments: [{ id: 'f1', filename: 'a.txt' }] }),
    serverMessage('a1', 'assistant'),
  ];

  it('puts the thread back as it was when it fails before any event', async () => {
    const h = harness([{ fail: new NetworkError() }]);
    h.store.getState().hydrate('c1', thread);
    await start(h);
    expect(h.messages()).toEqual(thread);
    expect(h.toasts).toEqual(['Cannot reach the server']);
    expect(sessionOf(h.store.getState(), 'c1').streaming).toBe(false);
  });

  it('keeps the new answer with its error when it fails after an event', async () => {
    const h = harness([ev('text_delta', { delta: 'new' }), { fail: new NetworkError() }]);
    h.store.getState().hydrate('c1', thread);
    await start(h);
    expect(h.messages().at(-1)).toMatchObject({ content: 'new', error: 'Cannot reach the server' });
  });

  it('sends what the server needs to replace the answer', async () => {
    const h = harness([]);
    h.store.getState().hydrate('c1', thread);
    await start(h);
    expect(h.bodies[0]).toEqual(
      kind === 'regenerate'
        ? { conversation_id: 'c1', regenerate: true, model: 'm' }
        : {
            conversation_id: 'c1',
            content: 'changed',
            edit_message_id: 'u1',
            model: 'm',
            attachment_ids: ['f1'],
          },
    );
    expect(h.messages().map((m) => m.content)).toEqual(kind === 'regenerate' ? ['u1', ''] : ['changed', '']);
    // Both the question and the new answer carry the question's files, as the server stores them.
    expect(h.messages().map((m) => m.attachments)).toEqual([
      [{ id: 'f1', filename: 'a.txt' }],
      [{ id: 'f1', filename: 'a.txt' }],
    ]);
  });
});

describe('preconditions', () => {
  it.each([
    [
      'regenerate without a session',
      (h: ReturnType<typeof harness>) => h.store.getState().regenerate({ conversationId: 'c1' }),
    ],
    [
      'regenerate without a user message',
      (h: ReturnType<typeof harness>) => {
        h.store.getState().hydrate('c1', [serverMessage('a0', 'assistant')]);
        return h.store.getState().regenerate({ conversationId: 'c1' });
      },
    ],
    [
      'edit of an assistant message',
      (h: ReturnType<typeof harness>) => {
        h.store.getState().hydrate('c1', [serverMessage('a0', 'assistant')]);
        return h.store.getState().editAndResend({ conversationId: 'c1', messageId: 'a0', content: 'x' });
      },
    ],
    [
      'edit of an unknown message',
      (h: ReturnType<typeof harness>) => {
        h.store.getState().hydrate('c1', [serverMessage('u0', 'user')]);
        return h.store.getState().editAndResend({ conversationId: 'c1', messageId: 'nope', content: 'x' });
      },
    ],
  ])('%s sends nothing', async (_name, act) => {
    const h = harness();
    await act(h);
    expect(h.stream).not.toHaveBeenCalled();
  });
});

describe('stop and reset', () => {
  it('stop keeps the text, ends pending and reports nothing', async () => {
    const gate = deferred();
    const h = harness([
      ev('text_delta', { delta: 'so far' }),
      { wait: gate.promise },
      ev('text_delta', { delta: ' late' }),
    ]);
    const turn = h.store.getState().send({ conversationId: 'c1', content: 'hello' });
    await vi.waitFor(() => expect(h.messages()[1]!.content).toBe('so far'));
    h.store.getState().stop('c1');
    expect(sessionOf(h.store.getState(), 'c1')).toMatchObject({ streaming: false, controller: null });
    gate.release();
    await turn;
    expect(h.messages()[1]).toMatchObject({ content: 'so far', pending: false });
    expect(h.messages()[1]!.error).toBeUndefined();
    expect(h.toasts).toEqual([]);
  });

  it('reset aborts the turn and a late end neither recreates the session nor refreshes anything', async () => {
    const gate = deferred();
    const h = harness([ev('text_delta', { delta: 'x' }), { wait: gate.promise }]);
    const turn = h.store.getState().send({ conversationId: 'c1', content: 'hello' });
    await vi.waitFor(() => expect(h.messages()).toHaveLength(2));
    const controller = sessionOf(h.store.getState(), 'c1').controller!;
    h.store.getState().reset();
    expect(controller.signal.aborted).toBe(true);
    gate.release();
    await turn;
    expect(h.store.getState().sessions).toEqual({});
    expect(h.invalidated).toEqual([]);
  });

  it('turns of two conversations write only into their own session', async () => {
    const h = harness([ev('text_delta', { delta: 'one' })], [ev('text_delta', { delta: 'two' })]);
    await Promise.all([
      h.store.getState().send({ conversationId: 'c1', content: 'a' }),
      h.store.getState().send({ conversationId: 'c2', content: 'b' }),
    ]);
    expect(h.messages('c1')[1]!.content).toBe('one');
    expect(h.messages('c2')[1]!.content).toBe('two');
  });
});

describe('hydrate', () => {
  it('fills an empty session once, without tool messages, taking the endpoint from usage', () => {
    const h = harness();
    const usage = {
      prompt_tokens: 1,
      completion_tokens: 2,
      tokens_per_s: null,
      ttft_ms: null,
      endpoint_name: 'E',
    };
    h.store
      .getState()
      .hydrate('c1', [
        serverMessage('u1', 'user'),
        serverMessage('t1', 'tool'),
        serverMessage('a1', 'assistant', { usage, endpoint_name: 'old' }),
      ]);
    expect(h.messages().map((m) => [m.id, m.endpoint_name])).toEqual([
      ['u1', undefined],
      ['a1', 'E'],
    ]);
    h.store.getState().hydrate('c1', [serverMessage('other', 'user')]);
    expect(h.messages().map((m) => m.id)).toEqual(['u1', 'a1']);
  });
});

describe('adoptServerIds', () => {
  async function afterOneTurn() {
    const h = harness([ev('message_start', { message_id: 'a1' })]);
    await h.store.getState().send({ conversationId: 'c1', content: 'hello' });
    return h;
  }

  it.each([
    [
      'equal counts give the local message the server id',
      [serverMessage('u1', 'user'), serverMessage('a1', 'assistant')],
      'u1',
    ],
    [
      'different counts leave local ids',
      [serverMessage('u0', 'user'), serverMessage('u1', 'user')],
      'local-user-1000',
    ],
    ['no user messages on the server leave local ids', [serverMessage('a1', 'assistant')], 'local-user-1000'],
  ])('%s', async (_name, server, expectedId) => {
    const h = await afterOneTurn();
    const key = h.messages()[0]!.client_key;
    h.store.getState().adoptServerIds('c1', server);
    expect(h.messages()[0]).toMatchObject({ id: expectedId, client_key: key });
  });

  it('rewrites nothing when no pair qualifies', async () => {
    const h = await afterOneTurn();
    h.store.getState().adoptServerIds('c1', [serverMessage('u1', 'user')]);
    const session = sessionOf(h.store.getState(), 'c1');
    h.store.getState().adoptServerIds('c1', [serverMessage('u1', 'user')]);
    expect(sessionOf(h.store.getState(), 'c1')).toBe(session);
  });
});

describe('markFolded', () => {
  it('marks exactly the given ids and rewrites only on change', () => {
    const h = harness();
    h.store
      .getState()
      .hydrate('c1', [
        serverMessage('u1', 'user', { folded: true }),
        serverMessage('a1', 'assistant'),
        serverMessage('u2', 'user'),
      ]);
    h.store.getState().markFolded('c1', new Set(['a1']));
    expect(h.messages().map((m) => Boolean(m.folded))).toEqual([false, true, false]);
    const session = sessionOf(h.store.getState(), 'c1');
    h.store.getState().markFolded('c1', new Set(['a1']));
    expect(sessionOf(h.store.getState(), 'c1')).toBe(session);
  });
});
