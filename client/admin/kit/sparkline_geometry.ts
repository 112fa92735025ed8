// Where a trend line's points lie in its box: spread evenly across the width, scaled between the smallest and
// largest value, with a 2-unit margin at top and bottom so the stroke is never cut.
export interface Point {
  x: number;
  y: number;
}

const MARGIN = 2;

/** Null while there are too few values to draw a line. */
export function sparklinePoints(values: readonly number[], width: number, height: number): Point[] | null {
  if (values.length < 2) return null;
  const max = Math.max(...values);
  const min = Math.min(...values);
  const range = max - min || 1;
  const step = width / (values.length - 1);
  return values.map((value, index) => ({
    x: index * step,
    y: height - MARGIN - ((value - min) / range) * (height - 2 * MARGIN),
  }));
}

export function linePath(points: readonly Point[]): string {
  return points.map((point, index) => `${index === 0 ? 'M' : 'L'}${point.x},${point.y}`).join(' ');
}

/** The line closed through the bottom corners, for the fill under it. */
export function areaPath(points: readonly Point[], width: number, height: number): string {
  return `${linePath(points)} L${width},${height} L0,${height} Z`;
}
