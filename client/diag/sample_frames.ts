// Frame sampling: every animation frame's interval from the previous one, for a fixed duration.
import { frameStatistics, type FrameStatistics } from './frame_stats';

export const SAMPLE_DURATION_MS = 3000;

export interface FrameClock {
  now(): number;
  nextFrame(callback: (timestamp: number) => void): void;
}

export const browserFrameClock: FrameClock = {
  now: () => performance.now(),
  nextFrame: (callback) => void requestAnimationFrame(callback),
};

/**
 * The first interval runs from the start to the first frame; the frame that ends the sampling is counted. A
 * throwing per-frame action rejects the sampling.
 */
export function sampleFrames(
  action?: () => void,
  clock: FrameClock = browserFrameClock,
  durationMs: number = SAMPLE_DURATION_MS,
): Promise<FrameStatistics> {
  return new Promise((resolve, reject) => {
    const start = clock.now();
    let previous = start;
    const intervals: number[] = [];
    const onFrame = (timestamp: number) => {
      intervals.push(timestamp - previous);
      previous = timestamp;
      if (timestamp - start >= durationMs) {
        resolve(frameStatistics(intervals, timestamp - start));
        return;
      }
      try {
        action?.();
      } catch (error) {
        reject(error instanceof Error ? error : new Error(String(error)));
        return;
      }
      clock.nextFrame(onFrame);
    };
    clock.nextFrame(onFrame);
  });
}
