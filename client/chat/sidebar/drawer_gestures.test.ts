import { describe, expect, it } from 'vitest';
import { dragCloses, edgeSwipeStep, panelOffset, startsEdgeSwipe } from './drawer_gestures';

describe('dragging the open drawer', () => {
  it.each([
    [0, 0],
    [40, 0],
    [-10, -10],
    [-360, -360],
    [-500, -360],
    [Number.NEGATIVE_INFINITY, -360],
  ])('a drag of %d moves the panel by %d', (dx, offset) => {
    expect(panelOffset(dx)).toBe(offset);
  });

  const start = { x: 300, y: 100, time: 0 };
  it.each([
    ['70 px left, slowly', { x: 240, time: 900 }, { x: 230, time: 1000 }, false],
    ['71 px left, slowly', { x: 240, time: 900 }, { x: 229, time: 1000 }, true],
    ['a short fast flick left', { x: 290, time: 100 }, { x: 280, time: 120 }, true],
    ['just under the fling speed', { x: 290, time: 100 }, { x: 286.5, time: 110 }, false],
    ['a fast flick right', { x: 290, time: 100 }, { x: 320, time: 120 }, false],
    ['two samples at the same instant', { x: 290, time: 100 }, { x: 280, time: 100 }, false],
  ])('%s closes: %s', (_name, previous, last, closes) => {
    expect(dragCloses(start, { ...previous, y: 100 }, { ...last, y: 100 })).toBe(closes);
  });
});

describe('the edge swipe', () => {
  it.each([
    [0, false, true],
    [24, false, true],
    [25, false, false],
    [10, true, false],
    [-3, false, false],
  ])('a touch at x=%d with the drawer open=%s may open it: %s', (x, open, starts) => {
    expect(startsEdgeSwipe({ x }, open)).toBe(starts);
  });

  const start = { x: 5, y: 400 };
  it.each([
    [{ x: 52, y: 400 }, 'wait'],
    [{ x: 53, y: 400 }, 'open'],
    [{ x: 120, y: 440 }, 'open'],
    [{ x: 120, y: 441 }, 'cancel'],
    [{ x: 20, y: 359 }, 'cancel'],
    [{ x: -40, y: 400 }, 'wait'],
  ])('moving to %o: %s', (now, step) => {
    expect(edgeSwipeStep(start, now)).toBe(step);
  });
});
