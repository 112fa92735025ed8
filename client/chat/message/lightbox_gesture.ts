// When dragging the lightbox image ends it: far enough down, or flicked down fast enough.

export const DISMISS_DISTANCE_PX = 110;
export const DISMISS_SPEED_PX_PER_S = 700;

export interface DragSample {
  /** Downward distance from where the drag began, in pixels. */
  offset: number;
  /** Milliseconds. */
  time: number;
}

/** Downward speed between the last two samples, in pixels per second; 0 with fewer than two. */
export function dragSpeed(samples: readonly DragSample[]): number {
  const last = samples[samples.length - 1];
  const before = samples[samples.length - 2];
  if (!last || !before || last.time <= before.time) return 0;
  return ((last.offset - before.offset) / (last.time - before.time)) * 1000;
}

export function dragDismisses(samples: readonly DragSample[]): boolean {
  const offset = samples[samples.length - 1]?.offset ?? 0;
  return offset > DISMISS_DISTANCE_PX || dragSpeed(samples) > DISMISS_SPEED_PX_PER_S;
}
