// The touch rules of the phone drawer: dragging the open panel to the left closes it past a distance or a
// speed, and a swipe from the left edge of the screen opens it.

export const DRAWER_GESTURES = {
  closeDistance: 70,
  /** Pixels per second, leftwards. */
  flingSpeed: 350,
  maxDrag: 360,
  edgeWidth: 24,
  openDistance: 48,
  verticalDrift: 40,
} as const;

export interface TouchSample {
  x: number;
  y: number;
  /** Milliseconds. */
  time: number;
}

/** How far the panel follows a drag that has moved `dx` from its start: only leftwards, and only so far. */
export function panelOffset(dx: number): number {
  return Math.max(-DRAWER_GESTURES.maxDrag, Math.min(0, dx));
}

/** Whether a drag that ends here closes the drawer; `previous` is the sample before the last one. */
export function dragCloses(start: TouchSample, previous: TouchSample, last: TouchSample): boolean {
  if (last.x - start.x < -DRAWER_GESTURES.closeDistance) return true;
  const elapsed = last.time - previous.time;
  if (elapsed <= 0) return false;
  const speed = ((last.x - previous.x) / elapsed) * 1000;
  return speed < -DRAWER_GESTURES.flingSpeed;
}

export type EdgeSwipeStep = 'open' | 'cancel' | 'wait';

/** Whether a touch starting here may become an edge swipe. */
export function startsEdgeSwipe(start: { x: number }, drawerOpen: boolean): boolean {
  return !drawerOpen && start.x >= 0 && start.x <= DRAWER_GESTURES.edgeWidth;
}

/** What a swipe that began at `start` does at `now`; drifting vertically first ends it for good. */
export function edgeSwipeStep(start: { x: number; y: number }, now: { x: number; y: number }): EdgeSwipeStep {
  if (Math.abs(now.y - start.y) > DRAWER_GESTURES.verticalDrift) return 'cancel';
  if (now.x - start.x >= DRAWER_GESTURES.openDistance) return 'open';
  return 'wait';
}
