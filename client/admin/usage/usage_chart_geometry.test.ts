import { describe, expect, it } from 'vitest';
import { chartBars } from './usage_chart_geometry';

describe('usage chart bars', () => {
  it.each<[string, number[]]>([
    ['no days', []],
    ['every day without requests', [0, 0, 0]],
  ])('draws nothing for %s', (_name, requests) => {
    expect(chartBars(requests)).toBeNull();
  });

  it.each<[string, number[], { x: number; y: number; width: number; height: number }[]]>([
    ['one day takes 0.62 of the width, centred', [7], [{ x: 114, y: 2, width: 372, height: 118 }]],
    [
      'two days: the smaller scaled, the idle one a stub',
      [0, 10, 5],
      [
        { x: 38, y: 118, width: 124, height: 2 },
        { x: 238, y: 2, width: 124, height: 118 },
        { x: 438, y: 61, width: 124, height: 59 },
      ],
    ],
  ])('%s', (_name, requests, bars) => {
    const drawn = chartBars(requests)!;
    expect(drawn).toHaveLength(bars.length);
    drawn.forEach((bar, index) => {
      const expected = bars[index]!;
      for (const key of ['x', 'y', 'width', 'height'] as const)
        expect(bar[key]).toBeCloseTo(expected[key], 6);
    });
  });

  it('keeps a bar one unit wide when the slots are narrower than that', () => {
    const bars = chartBars(Array.from({ length: 1200 }, (_unused, index) => index))!;
    expect(bars[0]!.width).toBe(1);
    // Centred in its half-unit slot.
    expect(bars[1]!.x).toBeCloseTo(0.25, 6);
  });
});
