// Mirrors reduced motion (the system's wish or the user's preference) as the class "reduce-motion" on <html>,
// which the tokens turn into zero-length transitions and animations everywhere.
import { useEffect } from 'react';
import { useReducedMotion } from '../../core/motion/reduced_motion';

export const REDUCE_MOTION_CLASS = 'reduce-motion';

export function useReducedMotionClass(root: HTMLElement = document.documentElement): void {
  const reduced = useReducedMotion();
  useEffect(() => {
    root.classList.toggle(REDUCE_MOTION_CLASS, reduced);
  }, [root, reduced]);
}
