// Statistics of measured frame intervals: counts, rate, the quantile rule and two-decimal rounding.

export interface FrameStatistics {
  frames: number;
  elapsed_ms: number;
  fps: number;
  median_ms: number;
  p95_ms: number;
  long_frames: number;
}

/** An interval longer than this (strictly) is a long frame. */
export const LONG_FRAME_MS = 20;

/**
 * Two decimals, a half of the last place rounded up. The scaled value is cut to 15 significant digits first,
 * so binary noise (1.005 × 100 = 100.49999…) does not decide the rounding.
 */
export function roundHalfUp(value: number): number {
  return Math.round(Number((value * 100).toPrecision(15))) / 100;
}

/** The element at position round(q × (n − 1)) of the ascending list, kept inside the list; 0 when empty. */
export function quantile(sortedAscending: readonly number[], q: number): number {
  const count = sortedAscending.length;
  if (count === 0) return 0;
  const position = Math.min(count - 1, Math.max(0, Math.round(q * (count - 1))));
  return sortedAscending[position] ?? 0;
}

export function frameStatistics(intervals: readonly number[], elapsedMs: number): FrameStatistics {
  const sorted = [...intervals].sort((a, b) => a - b);
  return {
    frames: intervals.length,
    elapsed_ms: roundHalfUp(elapsedMs),
    fps: elapsedMs === 0 ? 0 : roundHalfUp((intervals.length / elapsedMs) * 1000),
    median_ms: roundHalfUp(quantile(sorted, 0.5)),
    p95_ms: roundHalfUp(quantile(sorted, 0.95)),
    long_frames: intervals.filter((interval) => interval > LONG_FRAME_MS).length,
  };
}
