import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError, NetworkError } from '../api/errors';
import { chunkedBody, installFakeFetch, unreachable, type Responder } from '../api/fake_fetch';
import { setTestSession } from '../api/test_session';
import { initCatalogues } from '../i18n/i18n';
import { sessionStore } from '../session/session_store';
import { streamEvents, type StreamEvent, type StreamHandlers } from './event_stream';

const encoder = new TextEncoder();

/** One stream exercising every framing rule, ending without a closing blank line. */
const STREAM = [
  ': connected\n\n',
  'event: message_start\ndata: {"id":"m1"}\n\n',
  'event: text_delta\r\ndata: {"delta":"Բարև, "}\r\n\r\n',
  'event: text_delta\r\ndata: {"delta":"мир 👋"}\r\n\n',
  'event: reasoning_delta\ndata: {"delta":"é"}\n\r\n',
  'id: 4\nevent: ping\ndata: {}\n\n',
  'event: text_delta\ndata: {"delta":\n\n',
  'event: usage\n\n',
  'data: {"delta":"no type"}\n\n',
  'event: sources\ndata: [{"id":"d1",\ndata: "title":"Отчёт"}]\n\n',
  'event: message_end\ndata: [DONE]\n\n',
  'event: tool_call_start\rdata: {"lone":"cr"}\n\n',
  'event: message_end\ndata: {"finish":"stop"}',
].join('');

const EXPECTED: StreamEvent[] = [
  { type: 'message_start', data: { id: 'm1' } },
  { type: 'text_delta', data: { delta: 'Բարև, ' } },
  { type: 'text_delta', data: { delta: 'мир 👋' } },
  { type: 'reasoning_delta', data: { delta: 'é' } },
  { type: 'sources', data: [{ id: 'd1', title: 'Отчёт' }] },
  { type: 'message_end', data: { finish: 'stop' } },
];

function chunks(text: string, size: number): Uint8Array[] {
  const bytes = encoder.encode(text);
  const pieces: Uint8Array[] = [];
  for (let start = 0; start < bytes.length; start += size) pieces.push(bytes.slice(start, start + size));
  return pieces;
}

const streamOf =
  (pieces: readonly Uint8Array[]): Responder =>
  () =>
    new Response(chunkedBody([...pieces]), { headers: { 'Content-Type': 'text/event-stream' } });

async function collect(respond: Responder, handlers: Partial<StreamHandlers> = {}, body?: unknown) {
  const fetches = installFakeFetch(respond);
  const events: StreamEvent[] = [];
  const errors: unknown[] = [];
  await streamEvents('/chat', body, {
    onEvent: (event) => events.push(event),
    onError: (error) => errors.push(error),
    ...handlers,
  });
  return { fetches, events, errors };
}

beforeAll(() => initCatalogues());
beforeEach(() => setTestSession({ url: 'https://core.test/', token: 'tok-1' }));
afterEach(() => vi.unstubAllGlobals());

describe('streamEvents: the request', () => {
  it('POSTs the JSON body with the stream headers and the token', async () => {
    const { fetches } = await collect(streamOf([]), {}, { conversation_id: 'c1', content: 'Привет' });
    const request = fetches.only();
    expect(`${request.method} ${request.url}`).toBe('POST https://core.test/api/v1/chat');
    expect(Object.fromEntries(request.headers)).toEqual({
      'content-type': 'application/json',
      accept: 'text/event-stream',
      authorization: 'Bearer tok-1',
    });
    expect(await request.text()).toBe('{"conversation_id":"c1","content":"Привет"}');
  });

  it('sends no body when there is none, and the method asked for', async () => {
    await setTestSession({ url: 'https://core.test', token: null });
    const { fetches } = await collect(streamOf([]), { method: 'GET' }, undefined);
    const request = fetches.only();
    expect(request.method).toBe('GET');
    expect(request.body).toBeNull();
    expect(request.headers.has('authorization')).toBe(false);
  });
});

describe('streamEvents: reading', () => {
  it.each([1, 3, 7, 20, 1 << 20])('chunks of %i bytes give the same events', async (size) => {
    const pieces = chunks(STREAM, size);
    const { events, errors } = await collect(streamOf(pieces));
    expect(errors).toEqual([]);
    expect(events).toEqual(EXPECTED);
  });

  it('hands each event over as soon as its block is complete', async () => {
    let push: (text: string) => void = () => undefined;
    let end: () => void = () => undefined;
    const body = new ReadableStream<Uint8Array>({
      start(controller) {
        push = (text) => controller.enqueue(encoder.encode(text));
        end = () => controller.close();
      },
    });
    installFakeFetch(() => new Response(body));
    const events: StreamEvent[] = [];
    const done = streamEvents('/chat', {}, { onEvent: (event) => events.push(event) });
    await vi.waitFor(() => expect(push).not.toBe(undefined));
    push('event: text_delta\ndata: {"delta":"a"}\n\nevent: text_delta\ndata: {"del');
    await vi.waitFor(() => expect(events).toHaveLength(1));
    push('ta":"b"}\n\n');
    await vi.waitFor(() => expect(events).toHaveLength(2));
    end();
    await done;
    expect(events.map((event) => event.data)).toEqual([{ delta: 'a' }, { delta: 'b' }]);
  });

  it('turns malformed bytes into the replacement character', async () => {
    const bytes = [
      ...encoder.encode('event: text_delta\ndata: {"delta":"a'),
      0xff,
      0xc3,
      ...encoder.encode('b"}'),
    ];
    const { events } = await collect(streamOf([new Uint8Array(bytes)]));
    expect(events).toEqual([{ type: 'text_delta', data: { delta: 'a\uFFFD\uFFFDb' } }]);
  });

  it('a stream broken only by carriage returns gives at most one event, at its end', async () => {
    const text = 'event: usage\rdata: 1\r\revent: text_delta\rdata: {}\r\r';
    const { events } = await collect(streamOf(chunks(text, 3)));
    expect(events).toEqual([]);
    const single = await collect(streamOf(chunks('\rdata: 1\r\r\nevent: usage\ndata: 2', 3)));
    expect(single.events).toEqual([{ type: 'usage', data: 2 }]);
  });

  it('an empty body ends without events or errors', async () => {
    const { events, errors } = await collect(streamOf([]));
    expect({ events, errors }).toEqual({ events: [], errors: [] });
  });
});

describe('streamEvents: failures', () => {
  it.each<[string, Responder, unknown, string]>([
    ['no answer', unreachable, NetworkError, 'Cannot reach the server'],
    [
      'an answer without body',
      () => new Response(null, { status: 200 }),
      NetworkError,
      'Server returned an empty stream',
    ],
    [
      'an error answer',
      () => new Response('{"detail":"Model offline"}', { status: 409 }),
      ApiError,
      'Model offline',
    ],
  ])('%s goes to onError', async (_name, respond, type, message) => {
    const { events, errors } = await collect(respond);
    expect(events).toEqual([]);
    expect(errors).toHaveLength(1);
    expect(errors[0]).toBeInstanceOf(type);
    expect((errors[0] as Error).message).toBe(message);
  });

  it('rejects with the failure when there is no onError', async () => {
    installFakeFetch(() => new Response(null));
    await expect(streamEvents('/chat', {}, { onEvent: () => undefined })).rejects.toMatchObject({
      name: 'NetworkError',
      message: 'Server returned an empty stream',
    });
  });

  it('a 401 signs the session out; a password demand sets the mark', async () => {
    await collect(() => new Response('{"detail":"Password change required"}', { status: 403 }));
    expect(sessionStore.getState()).toMatchObject({ mustChangePassword: true, token: 'tok-1' });
    const { errors } = await collect(() => new Response('{"detail":"expired"}', { status: 401 }));
    expect(errors[0]).toMatchObject({ status: 401, isUnauthorized: true });
    expect(sessionStore.getState().token).toBeNull();
  });

  it('a connection lost mid-stream keeps the events already handed over', async () => {
    const first = encoder.encode('event: text_delta\ndata: {"delta":"a"}\n\nevent: text_');
    let sent = false;
    const cut = new ReadableStream<Uint8Array>({
      pull(controller) {
        if (sent) controller.error(new TypeError('network error'));
        else controller.enqueue(first);
        sent = true;
      },
    });
    const { events, errors } = await collect(() => new Response(cut));
    expect(events).toEqual([{ type: 'text_delta', data: { delta: 'a' } }]);
    expect(errors).toHaveLength(1);
    expect(errors[0]).toBeInstanceOf(NetworkError);
    expect((errors[0] as Error).message).toBe('Cannot reach the server');
  });

  it('an error thrown by onEvent stops reading, is the failure as it is, and closes the body', async () => {
    const thrown = new RangeError('bad event');
    let cancelled = false;
    const pieces = chunks(STREAM, 5);
    const body = chunkedBody(pieces, () => (cancelled = true));
    const seen: StreamEvent[] = [];
    const { errors } = await collect(() => new Response(body), {
      onEvent: (event) => {
        seen.push(event);
        if (seen.length === 2) throw thrown;
      },
    });
    expect(seen).toEqual(EXPECTED.slice(0, 2));
    expect(errors).toEqual([thrown]);
    expect(cancelled).toBe(true);
  });

  it('without onError, an error thrown by onEvent rejects the promise', async () => {
    installFakeFetch(streamOf(chunks(STREAM, 20)));
    const thrown = new Error('handler failed');
    await expect(
      streamEvents(
        '/chat',
        {},
        {
          onEvent: () => {
            throw thrown;
          },
        },
      ),
    ).rejects.toBe(thrown);
  });
});

describe('streamEvents: cancellation reports nothing', () => {
  it('aborted before the request', async () => {
    const controller = new AbortController();
    controller.abort();
    const onError = vi.fn();
    const { fetches, events } = await collect(streamOf(chunks(STREAM, 7)), {
      signal: controller.signal,
      onError,
    });
    expect(fetches.requests).toHaveLength(1);
    expect(events).toEqual([]);
    expect(onError).not.toHaveBeenCalled();
  });

  it.each<[string, number, boolean]>([
    ['in small chunks', 7, true],
    ['in small chunks, no onError', 7, false],
    ['in one chunk holding later events', 1 << 20, true],
  ])('aborted mid-stream %s', async (_name, chunkSize, withOnError) => {
    const controller = new AbortController();
    const onError = vi.fn();
    const seen: StreamEvent[] = [];
    installFakeFetch(streamOf(chunks(STREAM, chunkSize)));
    const done = streamEvents(
      '/chat',
      {},
      {
        signal: controller.signal,
        onEvent: (event) => {
          seen.push(event);
          if (seen.length === 2) controller.abort();
        },
        ...(withOnError ? { onError } : {}),
      },
    );
    await expect(done).resolves.toBeUndefined();
    expect(seen).toEqual(EXPECTED.slice(0, 2));
    expect(onError).not.toHaveBeenCalled();
  });

  it('stops reading a body that goes on after the abort', async () => {
    const controller = new AbortController();
    const pieces = chunks(STREAM, 7);
    const deaf = chunkedBody(pieces);
    // Straight to the body, past the fake's abort handling: this body keeps answering reads after the abort.
    vi.stubGlobal('fetch', () => Promise.resolve(new Response(deaf)));
    const seen: StreamEvent[] = [];
    await streamEvents(
      '/chat',
      {},
      {
        signal: controller.signal,
        onEvent: (event) => {
          seen.push(event);
          controller.abort();
        },
      },
    );
    expect(seen).toHaveLength(1);
    expect(pieces.length).toBeGreaterThan(50);
  });

  it('aborted while waiting for the next chunk', async () => {
    const controller = new AbortController();
    const onError = vi.fn();
    const stalled = new ReadableStream<Uint8Array>({
      start: (stream) => stream.enqueue(encoder.encode('event: usage\ndata: 1\n\n')),
    });
    installFakeFetch(() => new Response(stalled));
    const seen: StreamEvent[] = [];
    const done = streamEvents(
      '/chat',
      {},
      { signal: controller.signal, onEvent: (e) => seen.push(e), onError },
    );
    await vi.waitFor(() => expect(seen).toHaveLength(1));
    controller.abort();
    await expect(done).resolves.toBeUndefined();
    expect(onError).not.toHaveBeenCalled();
  });
});
