import { describe, expect, it } from 'vitest';
import { areaPath, sparklinePoints } from './sparkline_geometry';

describe('sparkline points', () => {
  it.each<[string, number[], number, number, [number, number][] | null]>([
    ['no values', [], 220, 40, null],
    ['one value', [7], 220, 40, null],
    [
      'two rising values span the box inside the margins',
      [1, 3],
      100,
      40,
      [
        [0, 38],
        [100, 2],
      ],
    ],
    [
      'equal values lie flat on the bottom margin',
      [5, 5, 5],
      100,
      40,
      [
        [0, 38],
        [50, 38],
        [100, 38],
      ],
    ],
    [
      'a dip reaches the bottom margin',
      [10, 0, 10],
      200,
      24,
      [
        [0, 2],
        [100, 22],
        [200, 2],
      ],
    ],
    [
      'negative values scale like others',
      [-4, -2],
      10,
      10,
      [
        [0, 8],
        [10, 2],
      ],
    ],
  ])('%s', (_name, values, width, height, expected) => {
    const points = sparklinePoints(values, width, height);
    expect(points?.map((point) => [point.x, point.y]) ?? null).toEqual(expected);
  });

  it('closes the area through the bottom corners', () => {
    const points = sparklinePoints([0, 1], 60, 20)!;
    expect(areaPath(points, 60, 20)).toBe('M0,18 L60,2 L60,20 L0,20 Z');
  });
});
