import { describe, expect, it } from 'vitest';
import { placeSharePanel } from './share_placement';

const viewport = { width: 1280, height: 800 };
const panel = { width: 320, height: 300 };
const button = { top: 100, left: 900, width: 80, height: 32 };

describe('share panel placement', () => {
  it.each([
    [
      'below with a 6 px gap, right edges aligned',
      button,
      panel,
      viewport,
      { top: 138, left: 660, side: 'below' },
    ],
    [
      'kept 8 px from the left edge',
      { ...button, left: 10 },
      panel,
      viewport,
      { top: 138, left: 8, side: 'below' },
    ],
    [
      'kept 8 px from the right edge',
      { ...button, left: 1250, width: 40 },
      panel,
      viewport,
      { top: 138, left: 952, side: 'below' },
    ],
    [
      'flips above when it would pass the bottom margin',
      { ...button, top: 600 },
      panel,
      viewport,
      { top: 294, left: 660, side: 'above' },
    ],
    [
      'stays below when it ends exactly at the margin',
      { ...button, top: 454 },
      panel,
      viewport,
      { top: 492, side: 'below' },
    ],
    [
      'above, yet never closer than 8 px to the top',
      { ...button, top: 200 },
      { width: 320, height: 700 },
      viewport,
      { top: 8, side: 'above' },
    ],
    [
      'a phone window narrower than the panel',
      { top: 300, left: 300, width: 40, height: 32 },
      { width: 380, height: 300 },
      { width: 390, height: 844 },
      { top: 338, left: 8, side: 'below' },
    ],
  ])('%s', (_name, given, size, window, expected) => {
    expect(placeSharePanel(given, size, window)).toMatchObject(expected);
  });
});
