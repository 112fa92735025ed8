// When the splash shows: in a browser only, once per tab session, and always when the session storage cannot
// be read or written (so a failing storage never hides it for good, and never throws).

export const SPLASH_SEEN_KEY = 'veyrak-splash-seen';
export const SPLASH_MS = 2200;
export const SPLASH_REDUCED_MOTION_MS = 500;

/** Decides whether to show the splash now and, if so, marks it seen for this tab session. */
export function claimSplash(inDesktopHost: boolean, sessionStorageOf: () => Storage): boolean {
  if (inDesktopHost) return false;
  try {
    const storage = sessionStorageOf();
    if (storage.getItem(SPLASH_SEEN_KEY) === '1') return false;
    storage.setItem(SPLASH_SEEN_KEY, '1');
  } catch {
    // Storage that fails counts as never seen.
  }
  return true;
}

export function splashDuration(reducedMotion: boolean): number {
  return reducedMotion ? SPLASH_REDUCED_MOTION_MS : SPLASH_MS;
}
