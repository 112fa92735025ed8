// Every change of user empties the whole query cache, whether or not the chat has registered its reset yet.
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { api } from '../api/api_client';
import { installFakeFetch } from '../api/fake_fetch';
import { queryClient } from '../api/query_client';
import { setTestSession } from '../api/test_session';
import { initCatalogues } from '../i18n/i18n';
import { setSessionResetHook } from './session_reset_hook';
import { sessionStore } from './session_store';
import type { User } from './user';

const ada: User = {
  username: 'ada',
  display_name: 'Ada',
  role: { id: 'r1', name: 'Member', is_admin: false },
};
const grace: User = { ...ada, username: 'grace', display_name: 'Grace' };

beforeAll(() => initCatalogues());
beforeEach(async () => {
  await setTestSession({ url: 'https://core.test', token: 'ada-token', user: ada });
  queryClient.setQueryData(['me'], ada);
  queryClient.setQueryData(['conversations', 'list'], { items: [{ id: 'c1', title: "Ada's plans" }] });
});
afterEach(() => {
  setSessionResetHook(null);
  queryClient.clear();
});

const changesOfUser: [string, () => Promise<unknown> | void][] = [
  ['signing out', () => sessionStore.getState().logout()],
  ['the idle sign-out', () => sessionStore.getState().logout('idle')],
  [
    'a 401',
    () => {
      installFakeFetch(() => Response.json({ detail: 'Token expired' }, { status: 401 }));
      return api.get('/conversations').catch(() => undefined);
    },
  ],
  ['signing in as someone else', () => sessionStore.getState().login('grace-token', grace)],
];

describe('session reset', () => {
  it.each(changesOfUser)('%s empties the query cache with no procedure registered', async (_name, change) => {
    await change();
    expect(queryClient.getQueryCache().getAll()).toEqual([]);
  });

  it.each(changesOfUser)(
    '%s runs the registered procedure once, and still empties the cache',
    async (_name, change) => {
      const procedure = vi.fn();
      setSessionResetHook(procedure);
      await change();
      expect(procedure).toHaveBeenCalledTimes(1);
      expect(queryClient.getQueryData(['conversations', 'list'])).toBeUndefined();
    },
  );

  it('a request of the previous user still in flight is cancelled and its answer lands nowhere', async () => {
    let answer: ((response: Response) => void) | undefined;
    installFakeFetch(() => new Promise<Response>((resolve) => (answer = resolve)));
    const fetching = queryClient.fetchQuery({
      queryKey: ['conversations', 'list'],
      queryFn: ({ signal }) => api.get('/conversations', { signal }),
      staleTime: 0,
    });
    await vi.waitFor(() => expect(answer).toBeDefined());
    sessionStore.getState().login('grace-token', grace);
    answer!(Response.json({ items: [{ id: 'c1', title: "Ada's plans" }] }));
    await fetching.catch(() => undefined);
    expect(queryClient.getQueryData(['conversations', 'list'])).toBeUndefined();
  });

  it('signing out when nobody is signed in runs nothing and keeps the cache', () => {
    sessionStore.getState().logout();
    queryClient.setQueryData(['auth', 'providers'], { local: true });
    const procedure = vi.fn();
    setSessionResetHook(procedure);
    sessionStore.getState().logout();
    expect(procedure).not.toHaveBeenCalled();
    expect(queryClient.getQueryData(['auth', 'providers'])).toEqual({ local: true });
  });
});
