// Reduced motion: on when the operating system asks for it or when the user's preference says so. The
// personal settings set the preference; every animated element reads the combined answer.
import { create, useStore } from 'zustand';
import { matchesMediaQuery, REDUCED_MOTION_QUERY, useMediaQuery } from '../media/media_query';

interface MotionPreferenceState {
  userReducedMotion: boolean;
  setUserReducedMotion(reduce: boolean): void;
}

export const motionPreferenceStore = create<MotionPreferenceState>()((set) => ({
  userReducedMotion: false,
  setUserReducedMotion: (userReducedMotion) => set({ userReducedMotion }),
}));

/** The answer at this moment, for code outside React (timers chosen once). */
export function isReducedMotion(): boolean {
  return motionPreferenceStore.getState().userReducedMotion || matchesMediaQuery(REDUCED_MOTION_QUERY);
}

export function useReducedMotion(): boolean {
  const system = useMediaQuery(REDUCED_MOTION_QUERY);
  const user = useStore(motionPreferenceStore, (state) => state.userReducedMotion);
  return system || user;
}
