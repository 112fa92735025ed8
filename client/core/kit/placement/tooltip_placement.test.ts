import { describe, expect, it } from 'vitest';
import { placeTooltip, type TooltipSide } from './tooltip_placement';

const viewport = { width: 800, height: 600 };
const tip = { width: 60, height: 24 };
const trigger = { top: 300, left: 400, width: 40, height: 20 };

describe('placeTooltip', () => {
  it.each<[string, typeof trigger, TooltipSide, { top: number; left: number }]>([
    ['above, centred, 8 px away', trigger, 'top', { top: 268, left: 390 }],
    ['below', trigger, 'bottom', { top: 328, left: 390 }],
    ['left', trigger, 'left', { top: 298, left: 332 }],
    ['right', trigger, 'right', { top: 298, left: 448 }],
    ['pushed in from the left edge', { ...trigger, left: 0 }, 'top', { top: 268, left: 4 }],
    ['pushed in from the right edge', { ...trigger, left: 790 }, 'bottom', { top: 328, left: 736 }],
    ['pushed down at the top edge', { ...trigger, top: 0 }, 'top', { top: 4, left: 390 }],
    ['pushed up at the bottom edge', { ...trigger, top: 590 }, 'bottom', { top: 572, left: 390 }],
    ['left side without room stays inside', { ...trigger, left: 10 }, 'left', { top: 298, left: 4 }],
  ])('%s', (_name, box, side, expected) => {
    expect(placeTooltip(box, tip, side, viewport)).toEqual(expected);
  });

  it('keeps the start edge inside when the tooltip is wider than the viewport', () => {
    expect(placeTooltip(trigger, { width: 900, height: 24 }, 'top', viewport).left).toBe(4);
  });
});
