// What the idle sign-out decides at each tick, from the timeout and how long the user has been idle.

export const IDLE_TICK_MS = 1000;
/** The warning shows for at most this long before the sign-out, and never for more than half the timeout. */
export const IDLE_WARNING_MAX_MS = 60_000;

export type IdleVerdict = { kind: 'signOut' } | { kind: 'warn'; seconds: number } | { kind: 'quiet' };

export function idleVerdict(timeoutMs: number, idleForMs: number): IdleVerdict {
  const remaining = timeoutMs - idleForMs;
  if (remaining <= 0) return { kind: 'signOut' };
  if (remaining <= Math.min(IDLE_WARNING_MAX_MS, timeoutMs / 2)) {
    return { kind: 'warn', seconds: Math.ceil(remaining / 1000) };
  }
  return { kind: 'quiet' };
}
