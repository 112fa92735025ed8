// The frame statistics' rules: the long-frame boundary, the quantile positions and rounding halves up.
import { describe, expect, it } from 'vitest';
import { frameStatistics, quantile, roundHalfUp } from './frame_stats';

describe('frameStatistics', () => {
  it.each([
    [[20], 0],
    [[20.01], 1],
    [[19.99, 20, 20.01, 33, 16.7], 2],
    [[], 0],
  ])('counts intervals strictly longer than 20 ms: %j → %i', (intervals, longFrames) => {
    expect(frameStatistics(intervals, 100).long_frames).toBe(longFrames);
  });

  it('takes the median and p95 at the rounded positions of the sorted list', () => {
    const stats = frameStatistics([40, 10, 30, 20], 100);
    expect(stats.median_ms).toBe(30);
    expect(stats.p95_ms).toBe(40);
    expect(stats.frames).toBe(4);
  });

  it('gives 0 fps for no elapsed time and rounds the rate', () => {
    expect(frameStatistics([], 0)).toEqual({
      frames: 0,
      elapsed_ms: 0,
      fps: 0,
      median_ms: 0,
      p95_ms: 0,
      long_frames: 0,
    });
    expect(frameStatistics([16.7, 16.6, 16.7], 3000.004).fps).toBe(1);
    expect(frameStatistics(Array<number>(181).fill(16.57), 2999.17).fps).toBe(60.35);
  });
});

describe('quantile', () => {
  it.each([
    [[10, 20, 30, 40], 0.5, 30],
    [[10, 20, 30, 40], 0.95, 40],
    [[10, 20, 30], 0.5, 20],
    [[10, 20], 0.5, 20],
    [[7], 0.95, 7],
    [[], 0.5, 0],
    [[10, 20, 30], 1.5, 30],
    [[10, 20, 30], -1, 10],
  ])('%j at %f is %f', (sorted, q, expected) => {
    expect(quantile(sorted, q)).toBe(expected);
  });
});

describe('roundHalfUp', () => {
  it.each([
    [1.005, 1.01],
    [1.004, 1],
    [2.675, 2.68],
    [16.665, 16.67],
    [16.6649, 16.66],
    [0, 0],
    [3000, 3000],
    [1e-7, 0],
  ])('%f → %f', (value, expected) => {
    expect(roundHalfUp(value)).toBe(expected);
  });
});
