import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { initCatalogues } from '../i18n/i18n';
import { sessionStore } from '../session/session_store';
import { setSessionResetHook } from '../session/session_reset_hook';
import type { User } from '../session/user';
import { api, apiRequest, authHeaders, downloadBytes, uploadFiles, type RequestOptions } from './api_client';
import { streamEvents } from '../stream/event_stream';
import { ApiError, NetworkError } from './errors';
import { installFakeFetch, unreachable } from './fake_fetch';
import { setTestSession } from './test_session';

const user: User = {
  username: 'ann',
  display_name: 'Ann',
  role: { id: 'r1', name: 'Member', is_admin: false },
};
const json = (value: unknown, status = 200) =>
  new Response(JSON.stringify(value), { status, headers: { 'Content-Type': 'application/json' } });

beforeAll(() => initCatalogues());
beforeEach(() => setTestSession({ url: 'https://core.test/', token: 'tok-1', user }));
afterEach(() => {
  vi.unstubAllGlobals();
  setSessionResetHook(null);
});

describe('authHeaders', () => {
  it.each<[string, string | null, boolean | undefined, Record<string, string>]>([
    ['token held', 'tok-1', undefined, { Authorization: 'Bearer tok-1' }],
    ['auth off', 'tok-1', false, {}],
    ['no token', null, true, {}],
    ['empty token', '', true, {}],
  ])('%s', async (_name, token, auth, expected) => {
    await setTestSession({ url: 'https://core.test', token });
    expect(authHeaders(auth)).toEqual(expected);
  });
});

describe('apiRequest: what is sent', () => {
  it.each<[string, RequestOptions, Record<string, string | null>]>([
    ['defaults', {}, { accept: 'application/json', authorization: 'Bearer tok-1', 'content-type': null }],
    ['auth off', { auth: false }, { authorization: null }],
    [
      'caller Accept and Authorization win, any case',
      { headers: { accept: 'text/csv', AUTHORIZATION: 'Bearer other' } },
      { accept: 'text/csv', authorization: 'Bearer other' },
    ],
    [
      'JSON body sets Content-Type over the caller',
      { method: 'POST', body: { a: 1 }, headers: { 'Content-Type': 'text/plain' } },
      { 'content-type': 'application/json' },
    ],
    [
      'no body: caller Content-Type kept',
      { headers: { 'Content-Type': 'text/plain' } },
      { 'content-type': 'text/plain' },
    ],
    [
      'extra caller header',
      { headers: [['X-Trace', 'abc']] },
      { 'x-trace': 'abc', accept: 'application/json' },
    ],
  ])('headers: %s', async (_name, options, expected) => {
    const fetches = installFakeFetch(() => json({}));
    await apiRequest('/thing', options);
    const sent = fetches.only().headers;
    for (const [name, value] of Object.entries(expected)) expect(sent.get(name)).toBe(value);
  });

  it.each<[string, () => Promise<unknown>, string, string | null]>([
    [
      'get with query',
      () => api.get('/kb', { query: { q: 'a b', limit: 5, tag: null } }),
      'GET https://core.test/api/v1/kb?q=a+b&limit=5',
      null,
    ],
    [
      'post',
      () => api.post('/conversations', { title: 'Привет' }),
      'POST https://core.test/api/v1/conversations',
      '{"title":"Привет"}',
    ],
    [
      'patch',
      () => api.patch('conversations/c 1', { pinned: true }),
      'PATCH https://core.test/api/v1/conversations/c%201',
      '{"pinned":true}',
    ],
    ['put', () => api.put('/me/customization', []), 'PUT https://core.test/api/v1/me/customization', '[]'],
    [
      'delete',
      () => api.delete('/conversations/c1'),
      'DELETE https://core.test/api/v1/conversations/c1',
      null,
    ],
    [
      'post without body',
      () => api.post('/kb/k1/reindex'),
      'POST https://core.test/api/v1/kb/k1/reindex',
      null,
    ],
    [
      'post with a null body sends JSON null',
      () => api.post('/x', null),
      'POST https://core.test/api/v1/x',
      'null',
    ],
    [
      'given base address',
      () => api.get('/health', { baseUrl: 'http://10.1.1.1:8787/', auth: false }),
      'GET http://10.1.1.1:8787/api/v1/health',
      null,
    ],
  ])('%s', async (_name, call, methodAndUrl, body) => {
    const fetches = installFakeFetch(() => json({ ok: true }));
    await call();
    const request = fetches.only();
    expect(`${request.method} ${request.url}`).toBe(methodAndUrl);
    expect(request.body === null ? null : await request.text()).toBe(body);
  });

  it('uses the address and token of the moment each request is made', async () => {
    const fetches = installFakeFetch(() => json({}));
    await api.get('/me');
    await setTestSession({ url: 'http://second.test', token: 'tok-2' });
    await api.get('/me');
    expect(fetches.requests.map((r) => [r.url, r.headers.get('authorization')])).toEqual([
      ['https://core.test/api/v1/me', 'Bearer tok-1'],
      ['http://second.test/api/v1/me', 'Bearer tok-2'],
    ]);
  });

  it('passes the caller signal on', async () => {
    const fetchSpy = vi.fn(() => Promise.resolve(json({})));
    vi.stubGlobal('fetch', fetchSpy);
    const controller = new AbortController();
    await api.get('/x', { signal: controller.signal });
    expect(fetchSpy).toHaveBeenCalledWith(
      expect.any(String),
      expect.objectContaining({ signal: controller.signal }),
    );
  });
});

describe('apiRequest: answers', () => {
  it.each<[string, Response, unknown]>([
    ['JSON object', json({ items: [1, 2] }), { items: [1, 2] }],
    ['JSON false', json(false), false],
    ['204', new Response(null, { status: 204 }), undefined],
    ['empty 200', new Response('', { status: 200 }), undefined],
    ['201 with JSON', json({ id: 'n1' }, 201), { id: 'n1' }],
  ])('%s', async (_name, response, expected) => {
    installFakeFetch(() => response);
    expect(await api.get('/x')).toEqual(expected);
  });

  it('raises the parse error of a body that is not JSON', async () => {
    installFakeFetch(() => new Response('<html>ok</html>', { status: 200 }));
    await expect(api.get('/x')).rejects.toBeInstanceOf(SyntaxError);
  });

  it('turns a failure without an answer into NetworkError and keeps the session', async () => {
    installFakeFetch(unreachable);
    const failure = await api.get('/x').catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(NetworkError);
    expect((failure as NetworkError).message).toBe('Cannot reach the server');
    expect(sessionStore.getState().token).toBe('tok-1');
  });

  it('turns a connection lost while reading the body into NetworkError', async () => {
    const cut = new ReadableStream<Uint8Array>({
      start: (stream) => stream.enqueue(new TextEncoder().encode('{"items":[')),
      pull: (stream) => stream.error(new TypeError('terminated')),
    });
    installFakeFetch(() => new Response(cut, { status: 200 }));
    await expect(api.get('/x')).rejects.toBeInstanceOf(NetworkError);
  });

  it.each([
    ['before sending', true],
    ['while waiting', false],
  ])('raises the abort unchanged when cancelled %s', async (_name, abortFirst) => {
    const controller = new AbortController();
    const reason = new DOMException('stopped', 'AbortError');
    installFakeFetch(() => {
      controller.abort(reason);
      return json({});
    });
    if (abortFirst) controller.abort(reason);
    await expect(api.get('/x', { signal: controller.signal })).rejects.toBe(reason);
  });

  it('raises the ApiError of an error answer', async () => {
    installFakeFetch(() => json({ detail: 'No such conversation' }, 404));
    await expect(api.get('/conversations/x')).rejects.toMatchObject({
      status: 404,
      detail: 'No such conversation',
    });
  });
});

describe('session reactions', () => {
  it('signs out on 401, runs the reset hook, keeps the address, and still raises', async () => {
    const hook = vi.fn();
    setSessionResetHook(hook);
    installFakeFetch(() => json({ detail: 'Token expired' }, 401));
    await expect(api.get('/me')).rejects.toMatchObject({
      name: 'ApiError',
      status: 401,
      detail: 'Token expired',
    });
    expect(sessionStore.getState()).toMatchObject({
      token: null,
      user: null,
      url: 'https://core.test/',
      signedOutReason: null,
    });
    expect(hook).toHaveBeenCalledTimes(1);
  });

  it('a second 401 after the sign-out does not run the reset hook again', async () => {
    const hook = vi.fn();
    setSessionResetHook(hook);
    installFakeFetch(() => json({ detail: 'Token expired' }, 401));
    await Promise.allSettled([api.get('/a'), api.get('/b')]);
    expect(hook).toHaveBeenCalledTimes(1);
  });

  it.each<[string, () => Promise<unknown>]>([
    ['apiRequest', () => api.post('/auth/login', { username: 'ann' }, { logoutOn401: false, auth: false })],
    ['downloadBytes', () => downloadBytes('/files/1', { logoutOn401: false })],
  ])('only raises on 401 with logoutOn401 false (%s)', async (_name, call) => {
    const hook = vi.fn();
    setSessionResetHook(hook);
    installFakeFetch(() => json({ detail: 'Invalid credentials' }, 401));
    await expect(call()).rejects.toBeInstanceOf(ApiError);
    expect(sessionStore.getState().token).toBe('tok-1');
    expect(hook).not.toHaveBeenCalled();
  });

  const senders: [string, () => Promise<unknown>][] = [
    ['apiRequest', () => api.get('/conversations')],
    ['downloadBytes', () => downloadBytes('/files/1')],
    [
      'streamEvents',
      () =>
        streamEvents(
          '/chat',
          {},
          {
            onEvent: () => undefined,
            onError: (error) => {
              throw error;
            },
          },
        ),
    ],
  ];
  const answers: [string, () => Response][] = [
    ['401', () => json({ detail: 'Token expired' }, 401)],
    ['403 password change required', () => json({ detail: 'Password change required' }, 403)],
  ];

  it.each(
    senders.flatMap(([sender, call]) =>
      answers.map(([answer, respond]) => [sender, answer, call, respond] as const),
    ),
  )(
    '%s: a %s answered to an older token leaves the next session alone',
    async (_sender, _answer, call, respond) => {
      let answer: ((response: Response) => void) | undefined;
      installFakeFetch(() => new Promise<Response>((resolve) => (answer = resolve)));
      const pending = call().catch(() => undefined);
      await vi.waitFor(() => expect(answer).toBeDefined());
      sessionStore.getState().logout();
      sessionStore.getState().login('tok-2', { ...user, username: 'grace' });
      const hook = vi.fn();
      setSessionResetHook(hook);
      answer!(respond());
      await pending;
      expect(sessionStore.getState()).toMatchObject({ token: 'tok-2', mustChangePassword: false });
      expect(sessionStore.getState().user?.username).toBe('grace');
      expect(hook).not.toHaveBeenCalled();
    },
  );

  it.each<[string, number, unknown, boolean]>([
    ['403 password change required', 403, { detail: 'Password change required' }, true],
    ['403 in capitals', 403, { detail: 'PASSWORD CHANGE REQUIRED' }, true],
    ['403 for another reason', 403, { detail: 'Not an administrator' }, false],
    ['409 with the same words', 409, { detail: 'password change required' }, false],
  ])('%s', async (_name, status, body, marked) => {
    installFakeFetch(() => json(body, status));
    await expect(api.get('/me')).rejects.toBeInstanceOf(ApiError);
    expect(sessionStore.getState()).toMatchObject({ mustChangePassword: marked, token: 'tok-1' });
  });
});

describe('uploadFiles', () => {
  const files = [new File(['alpha'], 'a.txt', { type: 'text/plain' }), new File(['βeta'], 'отчёт 1.md')];

  it('sends each file with its name, then the extra fields, without a JSON content type', async () => {
    const fetches = installFakeFetch(() => json({ items: [] }));
    await uploadFiles('/kb/k1/files', files, 'files[]', { fields: { folder_id: 'f9', note: '' } });
    const request = fetches.only();
    expect(`${request.method} ${request.url}`).toBe('POST https://core.test/api/v1/kb/k1/files');
    // The platform writes the multipart type with its boundary; a type set here would lose the boundary.
    expect(request.headers.get('content-type')).toBeNull();
    expect(request.headers.get('authorization')).toBe('Bearer tok-1');
    const form = fetches.forms.get(request)!;
    expect([...form.keys()]).toEqual(['files[]', 'files[]', 'folder_id', 'note']);
    const sent = form.getAll('files[]') as File[];
    expect(sent.map((file) => file.name)).toEqual(['a.txt', 'отчёт 1.md']);
    expect(await sent[1]!.text()).toBe('βeta');
    expect(form.get('folder_id')).toBe('f9');
  });

  it('takes one file under "file" by default', async () => {
    const fetches = installFakeFetch(() => new Response(null, { status: 204 }));
    expect(await uploadFiles('/attachments', files[0]!)).toBeUndefined();
    const form = fetches.forms.get(fetches.only())!;
    expect([...form.keys()]).toEqual(['file']);
  });
});

describe('downloadBytes', () => {
  it('GETs raw bytes with only the token and caller headers', async () => {
    const bytes = new Uint8Array([0, 255, 10, 13, 0x80]);
    const fetches = installFakeFetch(() => new Response(bytes, { status: 200 }));
    const received = await downloadBytes('/files/f1/content', {
      query: { v: 2 },
      headers: { Range: 'bytes=0-4' },
    });
    expect(received).toEqual(bytes);
    const request = fetches.only();
    expect(`${request.method} ${request.url}`).toBe('GET https://core.test/api/v1/files/f1/content?v=2');
    expect([...request.headers.keys()].sort()).toEqual(['authorization', 'range']);
  });

  it.each<[string, () => void, unknown]>([
    ['no answer', () => installFakeFetch(unreachable), NetworkError],
    ['error answer', () => installFakeFetch(() => json({ detail: 'Gone' }, 410)), ApiError],
  ])('fails like apiRequest: %s', async (_name, install, type) => {
    install();
    await expect(downloadBytes('/files/f1/content')).rejects.toBeInstanceOf(type);
  });

  it('signs out on 401', async () => {
    installFakeFetch(() => json({ detail: 'Token expired' }, 401));
    await expect(downloadBytes('/files/f1/content')).rejects.toBeInstanceOf(ApiError);
    expect(sessionStore.getState().token).toBeNull();
  });
});
