// What runs at every sign-in and at every sign-out of a signed-in session, so that nothing of one user's session
// reaches the next: the whole query cache is emptied here, whoever else has registered; the chat subsystem fills
// the one procedure slot with the rest (streams, chat sessions, overlays, per-user interface state).
import { queryClient } from '../api/query_client';

let sessionResetHook: (() => void) | null = null;

export function setSessionResetHook(hook: (() => void) | null): void {
  sessionResetHook = hook;
}

export function runSessionReset(): void {
  sessionResetHook?.();
  // Removing the queries also cancels their requests still in flight, so a late answer has nowhere to land.
  queryClient.clear();
}
