import { focusManager, onlineManager, QueryObserver, type QueryClient } from '@tanstack/react-query';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { initCatalogues } from '../i18n/i18n';
import { api } from './api_client';
import { ApiError, NetworkError } from './errors';
import { installFakeFetch, unreachable, type Responder } from './fake_fetch';
import { createQueryClient, shouldRetryRead } from './query_client';
import { setTestSession } from './test_session';

const ok = () => new Response('{"items":[]}', { status: 200 });
const status = (code: number) => () => new Response('{"detail":"x"}', { status: code });

let client: QueryClient;

beforeAll(() => initCatalogues());
beforeEach(async () => {
  await setTestSession({ url: 'https://core.test', token: 'tok-1' });
  client = createQueryClient();
  // The provider mounts the client in the application; mounting is what wakes paused retries.
  client.mount();
  vi.useFakeTimers();
});
afterEach(() => {
  client.clear();
  client.unmount();
  focusManager.setFocused(undefined);
  onlineManager.setOnline(true);
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

type ErrorType = new (...args: never[]) => Error;

/** Starts a read of the list through the cache; the outcome is kept rather than thrown. */
function read(respond: Responder) {
  const fetches = installFakeFetch(respond);
  const outcome = client.fetchQuery({ queryKey: ['kb'], queryFn: () => api.get('/kb') }).then(
    (value) => ({ value, error: undefined }),
    (error: unknown) => ({ value: undefined, error }),
  );
  return { fetches, outcome };
}

describe('retry of a read', () => {
  it.each<[string, Responder, number, ErrorType]>([
    ['404 is not retried', status(404), 1, ApiError],
    ['400 is not retried', status(400), 1, ApiError],
    ['499 is not retried', status(499), 1, ApiError],
    ['500 is tried three times', status(500), 3, ApiError],
    ['503 is tried three times', status(503), 3, ApiError],
    ['no answer is tried three times', unreachable, 3, NetworkError],
  ])('%s', async (_name, respond, attempts, errorType) => {
    const { fetches, outcome } = read(respond);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(fetches.requests).toHaveLength(attempts);
    expect((await outcome).error).toBeInstanceOf(errorType);
  });

  it('waits 1000 ms after the first failure and 2000 ms after the second', async () => {
    let calls = 0;
    const { fetches, outcome } = read(() => (++calls < 3 ? unreachable(new Request('http://x')) : ok()));
    await vi.advanceTimersByTimeAsync(0);
    expect(fetches.requests).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(999);
    expect(fetches.requests).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(fetches.requests).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(1999);
    expect(fetches.requests).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(1);
    expect(fetches.requests).toHaveLength(3);
    expect(await outcome).toEqual({ value: { items: [] }, error: undefined });
  });

  it.each<[string, () => void, () => void]>([
    ['hidden', () => focusManager.setFocused(false), () => focusManager.setFocused(true)],
    ['offline', () => onlineManager.setOnline(false), () => onlineManager.setOnline(true)],
  ])('waits while the page is %s, then retries', async (_name, pause, resume) => {
    const { fetches, outcome } = read(status(502));
    await vi.advanceTimersByTimeAsync(0);
    pause();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(fetches.requests).toHaveLength(1);
    resume();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(fetches.requests).toHaveLength(3);
    expect((await outcome).error).toBeInstanceOf(ApiError);
  });

  it('makes the first attempt even when the device reports being offline', async () => {
    onlineManager.setOnline(false);
    const { fetches, outcome } = read(ok);
    await vi.advanceTimersByTimeAsync(0);
    expect(fetches.requests).toHaveLength(1);
    expect(await outcome).toEqual({ value: { items: [] }, error: undefined });
  });

  it.each<[string, number, unknown, boolean]>([
    ['500 after one failure', 1, new ApiError(500, 'x'), true],
    ['500 after two failures', 2, new ApiError(500, 'x'), false],
    ['399 (not a client error)', 0, new ApiError(399, 'x'), true],
    ['400', 0, new ApiError(400, 'x'), false],
    ['499', 0, new ApiError(499, 'x'), false],
    ['a parse error', 0, new SyntaxError('Unexpected token'), true],
  ])('retry rule: %s', (_name, failures, error, expected) => {
    expect(shouldRetryRead(failures, error)).toBe(expected);
  });
});

describe('other defaults', () => {
  it('serves an answer for 30 s without a request', async () => {
    const fetches = installFakeFetch(ok);
    const fetchList = () => client.fetchQuery({ queryKey: ['kb'], queryFn: () => api.get('/kb') });
    await fetchList();
    await vi.advanceTimersByTimeAsync(29_999);
    await fetchList();
    expect(fetches.requests).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    await fetchList();
    expect(fetches.requests).toHaveLength(2);
  });

  it('does not refetch when the window regains focus', async () => {
    const fetches = installFakeFetch(ok);
    const observer = new QueryObserver(client, {
      queryKey: ['kb'],
      queryFn: () => api.get('/kb'),
      staleTime: 0,
    });
    const stop = observer.subscribe(() => undefined);
    await vi.advanceTimersByTimeAsync(0);
    expect(fetches.requests).toHaveLength(1);
    focusManager.setFocused(false);
    focusManager.setFocused(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(fetches.requests).toHaveLength(1);
    stop();
  });

  it('drops an unused answer 5 minutes after its last user went away', async () => {
    installFakeFetch(ok);
    const observer = new QueryObserver(client, { queryKey: ['kb'], queryFn: () => api.get('/kb') });
    const stop = observer.subscribe(() => undefined);
    await vi.advanceTimersByTimeAsync(0);
    stop();
    await vi.advanceTimersByTimeAsync(5 * 60_000 - 1);
    expect(client.getQueryData(['kb'])).toEqual({ items: [] });
    await vi.advanceTimersByTimeAsync(1);
    expect(client.getQueryData(['kb'])).toBeUndefined();
  });

  it('never retries a change', async () => {
    const fetches = installFakeFetch(status(503));
    const mutation = client.getMutationCache().build(client, { mutationFn: () => api.post('/kb', {}) });
    const failure = mutation.execute(undefined).catch((error: unknown) => error);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(await failure).toBeInstanceOf(ApiError);
    expect(fetches.requests).toHaveLength(1);
  });
});
