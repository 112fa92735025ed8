// One procedure slot run at every sign-in and at every sign-out of a signed-in session; the chat subsystem
// fills it with everything that must not leak from one user's session into the next.

let sessionResetHook: (() => void) | null = null;

export function setSessionResetHook(hook: (() => void) | null): void {
  sessionResetHook = hook;
}

export function runSessionResetHook(): void {
  sessionResetHook?.();
}
