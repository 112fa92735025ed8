import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeFetch, unreachable, type Responder } from '../../core/api/fake_fetch';
import { setTestSession } from '../../core/api/test_session';
import { initCatalogues } from '../../core/i18n/i18n';
import { sessionStore } from '../../core/session/session_store';
import { checkServer, HEALTH_CHECK_TIMEOUT_MS, readAddressField } from './server_check';

describe('the address field', () => {
  it.each<[string, ReturnType<typeof readAddressField>]>([
    ['  https://core.corp.internal/  ', { address: 'https://core.corp.internal' }],
    ['HTTP://10.0.0.5:8787///', { address: 'HTTP://10.0.0.5:8787' }],
    ['', { error: { key: 'connect.error.empty' } }],
    ['   ///', { error: { key: 'connect.error.empty' } }],
    ['core.corp.internal', { error: { key: 'connect.error.scheme' } }],
    ['ftp://core.corp.internal', { error: { key: 'connect.error.scheme' } }],
    ['javascript:alert(1)', { error: { key: 'connect.error.scheme' } }],
  ])('%j', (text, expected) => {
    expect(readAddressField(text)).toEqual(expected);
  });
});

describe('checking a server', () => {
  beforeAll(() => void initCatalogues());
  beforeEach(() => setTestSession({ url: 'http://stored.test', token: 'kept-token' }));
  afterEach(() => vi.useRealTimers());

  it('asks the candidate for "/health" without the token and reads its version', async () => {
    const fetch = installFakeFetch(() => Response.json({ status: 'ok', version: '2.4.1' }));
    expect(await checkServer('https://core.corp.internal')).toEqual({ kind: 'ok', version: '2.4.1' });
    const request = fetch.only();
    expect(request.url).toBe('https://core.corp.internal/api/v1/health');
    expect(request.headers.get('Authorization')).toBeNull();
  });

  it('gives up after 8 s with its own text', async () => {
    vi.useFakeTimers();
    installFakeFetch(() => new Promise<Response>(() => undefined));
    const checking = checkServer('https://slow.test');
    await vi.advanceTimersByTimeAsync(HEALTH_CHECK_TIMEOUT_MS - 1);
    let settled = false;
    void checking.then(() => (settled = true));
    await vi.advanceTimersByTimeAsync(0);
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(await checking).toEqual({ kind: 'failed', message: { key: 'connect.error.timeout' } });
  });

  it.each<[string, Responder, string]>([
    ['no answer', unreachable, 'Cannot reach the server'],
    [
      'a 401 of another server',
      () => Response.json({ detail: 'Not authenticated' }, { status: 401 }),
      'Not authenticated',
    ],
    [
      'a proxy page',
      () => new Response('<h1>Bad gateway</h1>', { status: 502 }),
      'The server is temporarily unavailable. Try again in a moment.',
    ],
  ])('%s fails with its text and signs nobody out', async (_name, respond, text) => {
    installFakeFetch(respond);
    expect(await checkServer('https://core.test')).toEqual({ kind: 'failed', message: { text } });
    expect(sessionStore.getState().token).toBe('kept-token');
  });

  it('a check the caller cancels rejects quietly with the abort', async () => {
    installFakeFetch(() => new Promise<Response>(() => undefined));
    const cancel = new AbortController();
    const checking = checkServer('https://core.test', cancel.signal);
    cancel.abort();
    await expect(checking).rejects.toMatchObject({ name: 'AbortError' });
  });
});
