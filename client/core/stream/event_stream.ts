// The reader of the chat's event stream: makes the request, hands each event over as soon as its block is
// complete, and reports every failure once, through `onError` or the returned promise. A cancellation is silent.
import { buildApiUrl } from '../api/api_url';
import { authHeaders, requestToken } from '../api/api_client';
import { EMPTY_STREAM, isAbortError, NetworkError } from '../api/errors';
import { ensureSuccess, orNetworkError, send } from '../api/http';
import { parseEventBlock, takeBlocks, type StreamEvent } from './event_block';

export { parseEventBlock, STREAM_EVENT_TYPES, type StreamEvent, type StreamEventType } from './event_block';

export interface StreamHandlers {
  onEvent(event: StreamEvent): void;
  signal?: AbortSignal;
  onError?(error: unknown): void;
  /** Default "POST". */
  method?: string;
}

async function openStream(path: string, body: unknown, handlers: StreamHandlers) {
  const sentToken = requestToken();
  const response = await send(buildApiUrl(path), {
    method: handlers.method ?? 'POST',
    headers: {
      'Content-Type': 'application/json',
      Accept: 'text/event-stream',
      ...authHeaders(true, sentToken),
    },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: handlers.signal,
  });
  await ensureSuccess(response, { logoutOn401: true, sentToken });
  if (!response.body) throw new NetworkError(EMPTY_STREAM);
  return response.body.getReader();
}

async function readEvents(reader: ReadableStreamDefaultReader<Uint8Array>, handlers: StreamHandlers) {
  const decoder = new TextDecoder();
  // Nothing more is handed over once the caller has cancelled, not even the rest of a chunk already read.
  const aborted = () => handlers.signal?.aborted === true;
  const deliver = (blocks: readonly string[]) => {
    for (const block of blocks) {
      if (aborted()) return;
      const event = parseEventBlock(block);
      if (event) handlers.onEvent(event);
    }
  };
  let buffer = '';
  const append = (text: string) => {
    const { blocks, rest } = takeBlocks(buffer + text);
    buffer = rest;
    deliver(blocks);
  };
  for (;;) {
    const { done, value } = await orNetworkError(() => reader.read(), handlers.signal);
    if (aborted()) return;
    if (done) break;
    append(decoder.decode(value, { stream: true }));
  }
  append(decoder.decode());
  // The server may close the connection without a final blank line.
  deliver([buffer]);
}

/** Cancelling (not only releasing) the body closes the connection, so the server stops writing. */
async function release(reader: ReadableStreamDefaultReader<Uint8Array>, finished: boolean) {
  if (!finished) await reader.cancel().catch(() => undefined);
  reader.releaseLock();
}

export async function streamEvents(path: string, body: unknown, handlers: StreamHandlers): Promise<void> {
  let reader: ReadableStreamDefaultReader<Uint8Array> | undefined;
  let finished = false;
  try {
    reader = await openStream(path, body, handlers);
    await readEvents(reader, handlers);
    finished = !handlers.signal?.aborted;
  } catch (error) {
    if (isAbortError(error, handlers.signal)) return;
    if (!handlers.onError) throw error;
    handlers.onError(error);
  } finally {
    if (reader) await release(reader, finished);
  }
}
