// The signed-in user, loaded by the frame and kept fresh for five minutes. Each answer goes to the session
// store; a failure leaves the stored user in place (and a 401 signs out inside the API client).
import { useQuery } from '@tanstack/react-query';
import { api } from '../../core/api/api_client';
import { sessionStore } from '../../core/session/session_store';
import type { User } from '../../core/session/user';

export const CURRENT_USER_FRESH_MS = 5 * 60_000;

export const currentUserKeys = { all: ['me'] as const };

async function loadCurrentUser(signal: AbortSignal): Promise<User> {
  const token = sessionStore.getState().token;
  const user = await api.get<User>('/auth/me', { signal });
  // An answer for a session that has since ended (or changed) must not become the new session's user.
  if (sessionStore.getState().token === token) sessionStore.getState().setUser(user);
  return user;
}

export function useCurrentUser(): void {
  useQuery({
    queryKey: currentUserKeys.all,
    queryFn: ({ signal }) => loadCurrentUser(signal),
    staleTime: CURRENT_USER_FRESH_MS,
  });
}
