// Opens the drawer when a touch starting at the left edge of the screen moves far enough to the right.
import { useEffect } from 'react';
import { edgeSwipeStep, startsEdgeSwipe } from './drawer_gestures';
import { drawerStore } from '../../core/drawer/drawer_store';

export function useEdgeSwipe(drawerOpen: boolean): void {
  useEffect(() => {
    if (drawerOpen) return;
    let start: { x: number; y: number } | null = null;
    const onStart = (event: TouchEvent) => {
      const touch = event.touches[0];
      start =
        touch && startsEdgeSwipe({ x: touch.clientX }, false) ? { x: touch.clientX, y: touch.clientY } : null;
    };
    const onMove = (event: TouchEvent) => {
      const touch = event.touches[0];
      if (!start || !touch) return;
      const step = edgeSwipeStep(start, { x: touch.clientX, y: touch.clientY });
      if (step === 'wait') return;
      start = null;
      if (step === 'open') drawerStore.getState().openDrawer();
    };
    document.addEventListener('touchstart', onStart, { passive: true });
    document.addEventListener('touchmove', onMove, { passive: true });
    return () => {
      document.removeEventListener('touchstart', onStart);
      document.removeEventListener('touchmove', onMove);
    };
  }, [drawerOpen]);
}
