// The steps every request to the workspace server shares: sending with the failure mapping, and the session's
// reaction to an error answer (sign-out on 401, the password-change mark).
import { sessionStore } from '../session/session_store';
import { isAbortError, NetworkError, readErrorResponse } from './errors';

/** Runs one step of an exchange; a cancellation passes unchanged, any other failure means the server is unreachable. */
export async function orNetworkError<T>(step: () => Promise<T>, signal?: AbortSignal | null): Promise<T> {
  try {
    return await step();
  } catch (error) {
    if (isAbortError(error, signal ?? undefined)) throw error;
    throw new NetworkError();
  }
}

export function send(url: string, init: RequestInit): Promise<Response> {
  return orNetworkError(() => fetch(url, init), init.signal);
}

export interface SessionReaction {
  /** Sign the session out on 401. */
  logoutOn401: boolean;
  /** The token the request carried (null when it carried none). */
  sentToken: string | null;
}

/**
 * Raises the ApiError of an answer outside the 200 range, after the session has reacted to it. An answer speaks
 * only for the session whose token it was sent with: once the user has signed out, or in as someone else, a late
 * 401 or password-change demand for the old token leaves the current session alone.
 */
export async function ensureSuccess(response: Response, reaction: SessionReaction): Promise<void> {
  if (response.ok) return;
  const error = await readErrorResponse(response);
  const session = sessionStore.getState();
  if (session.token === reaction.sentToken) {
    if (reaction.logoutOn401 && error.isUnauthorized) session.logout();
    if (error.isPasswordChangeRequired) session.setMustChangePassword(true);
  }
  throw error;
}
