// The account lockout as the sign-in screen shows it: until when it lasts, the remaining time as minutes and
// two-digit seconds, and a countdown that ends by itself.
import { useEffect, useState } from 'react';

export const LOCKOUT_TICK_MS = 1000;

/** The end of the lockout as an instant, or null when the answer gives none that lies in the future. */
export function lockoutEnd(lockedUntil: string | null, now: number): number | null {
  if (lockedUntil === null) return null;
  const end = Date.parse(lockedUntil);
  return Number.isFinite(end) && end > now ? end : null;
}

/** Minutes, ":" and two-digit seconds, rounded up to whole seconds (90 s → "1:30", 0.2 s → "0:01"). */
export function formatLockoutTime(remainingMs: number): string {
  const seconds = Math.max(0, Math.ceil(remainingMs / 1000));
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

export interface Lockout {
  /** The remaining time while a lockout lasts, else null. */
  remainingMs: number | null;
  /** Starts the countdown to `end`; null ends it. */
  lockUntil(end: number | null): void;
}

export function useLockout(): Lockout {
  const [lockout, setLockout] = useState<{ end: number; now: number } | null>(null);
  const end = lockout?.end ?? null;

  useEffect(() => {
    if (end === null) return;
    const timer = window.setInterval(() => {
      const now = Date.now();
      setLockout(now >= end ? null : { end, now });
    }, LOCKOUT_TICK_MS);
    return () => window.clearInterval(timer);
  }, [end]);

  return {
    remainingMs: lockout && Math.max(0, lockout.end - lockout.now),
    lockUntil: (next) => setLockout(next === null ? null : { end: next, now: Date.now() }),
  };
}
