// Where the bars of the daily-requests chart stand in its drawing box.
export const CHART_WIDTH = 600;
export const CHART_HEIGHT = 120;
const BAR_SHARE = 0.62;
const MIN_BAR_WIDTH = 1;
/** A day without requests still shows a stub, so the row of days reads as a calendar. */
const MIN_BAR_HEIGHT = 2;
/** The tallest bar stops short of the top edge by this much. */
const TOP_ROOM = 2;

export interface Bar {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** Null when there is nothing to draw: no days, or no requests on any of them. */
export function chartBars(requests: readonly number[]): Bar[] | null {
  const max = requests.length ? Math.max(...requests) : 0;
  if (max <= 0) return null;
  const slot = CHART_WIDTH / requests.length;
  const width = Math.max(MIN_BAR_WIDTH, slot * BAR_SHARE);
  return requests.map((count, index) => {
    const height = Math.max(MIN_BAR_HEIGHT, (count / max) * (CHART_HEIGHT - TOP_ROOM));
    return { x: index * slot + (slot - width) / 2, y: CHART_HEIGHT - height, width, height };
  });
}
