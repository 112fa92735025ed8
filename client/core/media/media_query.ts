// Media-query checks shared by the shell and the kit: the phone layout and touch devices. Each hook re-renders
// its component whenever the query's result changes.
import { useCallback, useSyncExternalStore } from 'react';

export const PHONE_LAYOUT_QUERY = '(max-width: 767px)';
export const TOUCH_DEVICE_QUERY = '(hover: none) and (pointer: coarse)';
export const REDUCED_MOTION_QUERY = '(prefers-reduced-motion)';

function mediaList(query: string): MediaQueryList | null {
  if (typeof window === 'undefined' || typeof window.matchMedia !== 'function') return null;
  return window.matchMedia(query);
}

/** The query's current result; false where the page cannot evaluate media queries. */
export function matchesMediaQuery(query: string): boolean {
  return mediaList(query)?.matches ?? false;
}

export function useMediaQuery(query: string): boolean {
  const subscribe = useCallback(
    (onChange: () => void) => {
      const list = mediaList(query);
      list?.addEventListener('change', onChange);
      return () => list?.removeEventListener('change', onChange);
    },
    [query],
  );
  return useSyncExternalStore(
    subscribe,
    () => matchesMediaQuery(query),
    () => false,
  );
}

export function usePhoneLayout(): boolean {
  return useMediaQuery(PHONE_LAYOUT_QUERY);
}

export function useTouchDevice(): boolean {
  return useMediaQuery(TOUCH_DEVICE_QUERY);
}
