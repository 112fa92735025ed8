import { screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeFetch } from '../../core/api/fake_fetch';
import { installFakeMedia, type FakeMedia } from '../../core/media/fake_media';
import { PHONE_LAYOUT_QUERY } from '../../core/media/media_query';
import { sessionStore } from '../../core/session/session_store';
import type { User } from '../../core/session/user';
import { renderRoutes, TEST_SERVER, TEST_USER } from '../testing/render_routes';
import { CURRENT_USER_FRESH_MS } from '../../core/session/current_user_queries';

const signedIn = { url: TEST_SERVER, token: 'tok-1' };

// The sidebar beside the screen asks for its lists too; these tests are about the user record only.
const userRequests = (requests: readonly Request[]) =>
  requests.filter((request) => request.url.endsWith('/auth/me'));

describe('signed-in frame: the current user', () => {
  it('loads "/auth/me" with the token and hands the answer to the session', async () => {
    const answer: User = { ...TEST_USER, display_name: 'Ada Lovelace', session: { idle_minutes: 15 } };
    const fetch = installFakeFetch(() => Response.json(answer));
    await renderRoutes('/knowledge', signedIn);
    await waitFor(() => expect(sessionStore.getState().user?.display_name).toBe('Ada Lovelace'));
    const [request, ...others] = userRequests(fetch.requests);
    expect(others).toEqual([]);
    expect(request?.method).toBe('GET');
    expect(request?.url).toBe(`${TEST_SERVER}/api/v1/auth/me`);
    expect(request?.headers.get('Authorization')).toBe('Bearer tok-1');
    expect(sessionStore.getState().idleMinutes).toBe(15);
  });

  it('confines the user to the password change when the answer asks for one', async () => {
    installFakeFetch(() => Response.json({ ...TEST_USER, must_change_password: true }));
    const { router } = await renderRoutes('/knowledge', signedIn);
    await waitFor(() => expect(router.state.location.pathname).toBe('/change-password'));
  });

  it.each([
    [403, 'keeps the stored user', '/knowledge', TEST_USER.username],
    [404, 'keeps the stored user', '/knowledge', TEST_USER.username],
    [401, 'signs out', '/login', undefined],
  ])('an answer of %i %s', async (status, _name, path, username) => {
    installFakeFetch(() => Response.json({ detail: 'no' }, { status }));
    const { router } = await renderRoutes('/knowledge', signedIn);
    await waitFor(() => expect(router.state.location.pathname).toBe(path));
    expect(sessionStore.getState().user?.username).toBe(username);
  });

  it('keeps a late answer for an earlier session away from the next one', async () => {
    let answer: (response: Response) => void = () => undefined;
    installFakeFetch(() => new Promise<Response>((resolve) => (answer = resolve)));
    await renderRoutes('/knowledge', signedIn);
    await within(await screen.findByRole('main')).findByText('Knowledge');
    sessionStore.getState().login('tok-2', { ...TEST_USER, username: 'grace' });
    answer(Response.json({ ...TEST_USER, username: 'ada-from-the-old-session' }));
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(sessionStore.getState().user?.username).toBe('grace');
  });

  it('stays fresh for five minutes', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    try {
      const fetch = installFakeFetch(() => Response.json(TEST_USER));
      const first = await renderRoutes('/knowledge', signedIn);
      await waitFor(() => expect(userRequests(fetch.requests)).toHaveLength(1));
      first.unmount();

      vi.setSystemTime(Date.now() + CURRENT_USER_FRESH_MS - 1000);
      const second = await renderRoutes('/knowledge', signedIn, { queryClient: first.queryClient });
      await within(await screen.findByRole('main')).findByText('Knowledge');
      expect(userRequests(fetch.requests)).toHaveLength(1);
      second.unmount();

      vi.setSystemTime(Date.now() + 2000);
      await renderRoutes('/knowledge', signedIn, { queryClient: first.queryClient });
      await waitFor(() => expect(userRequests(fetch.requests)).toHaveLength(2));
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('signed-in frame: layout', () => {
  let media: FakeMedia | undefined;
  afterEach(() => media?.restore());

  it.each([
    [false, true],
    [true, false],
  ])('phone layout %s shows the sidebar: %s', async (phone, sidebar) => {
    media = installFakeMedia({ [PHONE_LAYOUT_QUERY]: phone });
    installFakeFetch(() => Response.json(TEST_USER));
    await renderRoutes('/knowledge', signedIn);
    await within(await screen.findByRole('main')).findByText('Knowledge');
    if (sidebar) expect(await screen.findByRole('complementary')).toBeInTheDocument();
    else expect(await screen.findByRole('button', { name: 'Open menu' })).toBeInTheDocument();
    expect(screen.queryByRole('complementary') !== null).toBe(sidebar);
  });
});
