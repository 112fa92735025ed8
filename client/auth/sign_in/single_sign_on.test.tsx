import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeFetch } from '../../core/api/fake_fetch';
import { setTestSession } from '../../core/api/test_session';
import { initCatalogues } from '../../core/i18n/i18n';
import { readPollAnswer, singleSignOnLimit, SSO_POLL_INTERVAL_MS, useSingleSignOn } from './single_sign_on';

const user = { username: 'ada', display_name: 'Ada', role: { id: 'r', name: 'Member', is_admin: false } };

describe('single-sign-on deadline', () => {
  it.each<[string, unknown, number]>([
    ['expires_in 900 is capped at 300 s', 900, 300_000],
    ['expires_in missing gives 300 s', undefined, 300_000],
    ['expires_in 60 gives 60 s', 60, 60_000],
    ['expires_in as text is ignored', '60', 300_000],
    ['expires_in not finite is ignored', Infinity, 300_000],
  ])('%s', (_name, expiresIn, limit) => {
    expect(singleSignOnLimit(expiresIn)).toBe(limit);
  });
});

describe('a poll answer', () => {
  it.each<[string, unknown, ReturnType<typeof readPollAnswer>]>([
    [
      'done with token and user',
      { status: 'done', access_token: 't', user },
      { kind: 'done', token: 't', user },
    ],
    ['done without a token keeps waiting', { status: 'done', user }, { kind: 'pending' }],
    ['done without a user keeps waiting', { status: 'done', access_token: 't' }, { kind: 'pending' }],
    [
      'error with a text',
      { status: 'error', error: 'Sign-in was denied.' },
      { kind: 'failed', message: 'Sign-in was denied.' },
    ],
    ['error without a text', { status: 'error', error: '' }, { kind: 'failed', message: null }],
    ['pending', { status: 'pending' }, { kind: 'pending' }],
    ['an unknown status', { status: 'DONE' }, { kind: 'pending' }],
    ['nothing', undefined, { kind: 'pending' }],
  ])('%s', (_name, answer, outcome) => {
    expect(readPollAnswer(answer as Parameters<typeof readPollAnswer>[0])).toEqual(outcome);
  });
});

describe('waiting for single sign-on', () => {
  beforeAll(() => void initCatalogues());
  const openWindow = vi.fn();
  beforeEach(async () => {
    await setTestSession({ url: 'http://core.test', token: null });
    vi.stubGlobal('open', openWindow);
    vi.useFakeTimers();
  });
  afterEach(() => vi.useRealTimers());

  /** A server whose session starts with `expires_in` and whose polls answer from `poll` in turn. */
  function server(expiresIn: unknown, poll: () => Response) {
    return installFakeFetch((request) =>
      request.method === 'POST'
        ? Response.json({
            session_id: 's/1',
            authorize_url: 'http://core.test/approve?x',
            expires_in: expiresIn,
          })
        : poll(),
    );
  }

  async function startWaiting() {
    const events = { onAlert: vi.fn(), onSignedIn: vi.fn() };
    const view = renderHook(() => useSingleSignOn(events));
    await act(() => view.result.current.start({ id: 'corp', name: 'Corp' }));
    return { events, view };
  }

  it('polls at once and every 2 s, keeps waiting through server errors, and gives up after 300 s', async () => {
    const fetch = server(900, () => Response.json({ detail: 'down' }, { status: 503 }));
    const { events, view } = await startWaiting();
    expect(openWindow).toHaveBeenCalledWith('http://core.test/approve?x', '_blank', 'noopener,noreferrer');
    await act(() => vi.advanceTimersByTimeAsync(299_000));
    expect(view.result.current.phase.kind).toBe('waiting');
    expect(events.onAlert).not.toHaveBeenCalled();
    const polls = fetch.requests.filter((request) => request.method === 'GET');
    expect(polls).toHaveLength(1 + Math.floor(299_000 / SSO_POLL_INTERVAL_MS));
    expect(polls[0]!.url).toBe('http://core.test/api/v1/auth/oidc/session/s%2F1');
    expect(polls[0]!.headers.get('Authorization')).toBeNull();
    await act(() => vi.advanceTimersByTimeAsync(4_000));
    expect(view.result.current.phase.kind).toBe('idle');
    expect(events.onAlert).toHaveBeenCalledWith({ key: 'login.sso.timeout' });
  });

  it.each<[string, () => Response, unknown]>([
    [
      'a denial ends with its text',
      () => Response.json({ status: 'error', error: 'Sign-in was denied.' }),
      { text: 'Sign-in was denied.' },
    ],
    [
      'a 404 ends with its detail',
      () => Response.json({ detail: 'Unknown sign-in session' }, { status: 404 }),
      { text: 'Unknown sign-in session' },
    ],
  ])('%s', async (_name, poll, alert) => {
    server(undefined, poll);
    const { events, view } = await startWaiting();
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(view.result.current.phase.kind).toBe('idle');
    expect(events.onAlert).toHaveBeenCalledWith(alert);
    expect(events.onSignedIn).not.toHaveBeenCalled();
  });

  it('signs in once the session is done', async () => {
    let polls = 0;
    server(undefined, () =>
      Response.json(++polls < 3 ? { status: 'pending' } : { status: 'done', access_token: 't', user }),
    );
    const { events } = await startWaiting();
    await act(() => vi.advanceTimersByTimeAsync(2 * SSO_POLL_INTERVAL_MS));
    expect(events.onSignedIn).toHaveBeenCalledExactlyOnceWith('t', user);
  });

  it('drops an answer that arrives after "Cancel"', async () => {
    let answer: ((response: Response) => void) | undefined;
    installFakeFetch((request) =>
      request.method === 'POST'
        ? Response.json({ session_id: 's', authorize_url: 'http://core.test/a' })
        : new Promise<Response>((resolve) => (answer = resolve)),
    );
    const { events, view } = await startWaiting();
    act(() => view.result.current.cancel());
    answer!(Response.json({ status: 'done', access_token: 't', user }));
    await act(() => vi.advanceTimersByTimeAsync(10 * SSO_POLL_INTERVAL_MS));
    expect(events.onSignedIn).not.toHaveBeenCalled();
    expect(view.result.current.phase.kind).toBe('idle');
  });

  it('a failed start ends with the failure', async () => {
    installFakeFetch(() => Response.json({ detail: 'Unknown sign-in provider' }, { status: 404 }));
    const { events, view } = await startWaiting();
    expect(view.result.current.phase.kind).toBe('idle');
    expect(events.onAlert).toHaveBeenCalledWith({ text: 'Unknown sign-in provider' });
  });
});
