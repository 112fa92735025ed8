// A scripted stand-in for fetch in unit tests: records every request and answers from one handler. It behaves
// like the platform where it matters: an abort rejects the call, or errors a body that is still streaming.
import { vi } from 'vitest';

export type Responder = (request: Request) => Response | Promise<Response>;

export interface FakeFetch {
  requests: Request[];
  /**
   * Multipart forms as the caller handed them over: the test page's FormData is not the platform's, so it is
   * kept aside instead of being serialised into the recorded request.
   */
  forms: Map<Request, FormData>;
  /** The one request made; fails the test when there were none or several. */
  only(): Request;
}

/** Makes the fake reject as the platform does when no answer arrives. */
export const unreachable: Responder = () => Promise.reject(new TypeError('Failed to fetch'));

/**
 * A body fed in the given chunks, each read handed over separately. Chunks are taken from the front of the given
 * list, so a test can see how far the reader got.
 */
export function chunkedBody(queue: Uint8Array[], onCancel?: () => void): ReadableStream<Uint8Array> {
  return new ReadableStream({
    pull(controller) {
      const next = queue.shift();
      if (next) controller.enqueue(next);
      else controller.close();
    },
    cancel: () => onCancel?.(),
  });
}

/** What the platform rejects with on an abort: the signal's reason, an abort error unless one was given. */
function abortReason(signal: AbortSignal): Error {
  return (signal.reason ?? new DOMException('The operation was aborted.', 'AbortError')) as Error;
}

/** An answer still on its way is given up on the abort, as the platform does. */
function untilAborted<T>(answer: T | Promise<T>, signal: AbortSignal): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    signal.addEventListener('abort', () => reject(abortReason(signal)), { once: true });
    Promise.resolve(answer).then(resolve, reject);
  });
}

function abortableBody(body: ReadableStream<Uint8Array>, signal: AbortSignal): ReadableStream<Uint8Array> {
  const reader = body.getReader();
  return new ReadableStream({
    start(controller) {
      signal.addEventListener('abort', () => controller.error(abortReason(signal)), { once: true });
    },
    async pull(controller) {
      const { done, value } = await reader.read();
      if (signal.aborted) return;
      if (done) controller.close();
      else controller.enqueue(value);
    },
    cancel: (reason) => reader.cancel(reason),
  });
}

function withAbortableBody(response: Response, signal: AbortSignal): Response {
  if (!response.body) return response;
  return new Response(abortableBody(response.body, signal), {
    status: response.status,
    statusText: response.statusText,
    headers: response.headers,
  });
}

export function installFakeFetch(respond: Responder): FakeFetch {
  const requests: Request[] = [];
  const forms = new Map<Request, FormData>();
  const fake = async (input: string | URL, init: RequestInit = {}): Promise<Response> => {
    const { signal, body, ...rest } = init;
    const form = body instanceof FormData ? body : undefined;
    const request = new Request(input, form ? rest : { ...rest, body });
    requests.push(request);
    if (form) forms.set(request, form);
    if (signal?.aborted) throw abortReason(signal);
    const answer = respond(request.clone());
    const response = await (signal ? untilAborted(answer, signal) : answer);
    if (signal?.aborted) throw abortReason(signal);
    return signal ? withAbortableBody(response, signal) : response;
  };
  vi.stubGlobal('fetch', vi.fn(fake));
  return {
    requests,
    forms,
    only() {
      if (requests.length !== 1) throw new Error(`expected one request, saw ${requests.length}`);
      return requests[0]!;
    },
  };
}
