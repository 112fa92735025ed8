// The signed-in user as a query every feature can read: its key, its fetcher and its freshness. Each answer is
// handed to the session store, unless the session has changed since the request went out.
import { queryOptions } from '@tanstack/react-query';
import { api } from '../api/api_client';
import { sessionStore } from './session_store';
import type { User } from './user';

export const CURRENT_USER_FRESH_MS = 5 * 60_000;

export const currentUserKeys = { all: ['me'] as const };

async function fetchCurrentUser(signal: AbortSignal): Promise<User> {
  const token = sessionStore.getState().token;
  const user = await api.get<User>('/auth/me', { signal });
  // An answer for a session that has since ended (or changed) must not become the new session's user.
  if (sessionStore.getState().token === token) sessionStore.getState().setUser(user);
  return user;
}

export function currentUserQuery() {
  return queryOptions({
    queryKey: currentUserKeys.all,
    queryFn: ({ signal }) => fetchCurrentUser(signal),
    staleTime: CURRENT_USER_FRESH_MS,
  });
}
