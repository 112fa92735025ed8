import { describe, expect, it } from 'vitest';
import { placeDropdown, type DropdownPlacementRequest } from './dropdown_placement';

const viewport = { width: 1280, height: 800 };
const trigger = { top: 100, left: 200, width: 120, height: 32 };
const base: DropdownPlacementRequest = { trigger, viewport, side: 'bottom', align: 'start', measured: null };

describe('placeDropdown', () => {
  it.each([
    ['180 px until measured, trigger narrower', base, { width: 180, left: 200 }],
    ['trigger wider than 180', { ...base, trigger: { ...trigger, width: 260 } }, { width: 260 }],
    ['measured wider than trigger', { ...base, measured: { width: 240, height: 90 } }, { width: 240 }],
    ['measured narrower than trigger', { ...base, measured: { width: 60, height: 90 } }, { width: 120 }],
    [
      'given width wins, even when small',
      { ...base, width: 90, measured: { width: 240, height: 90 } },
      { width: 90 },
    ],
    ['end alignment uses the right edge', { ...base, align: 'end', width: 200 }, { left: 120 }],
    [
      'kept 8 px from the left edge',
      { ...base, align: 'end', trigger: { ...trigger, left: 0 } },
      { left: 8 },
    ],
    ['kept 8 px from the right edge', { ...base, trigger: { ...trigger, left: 1250 } }, { left: 1092 }],
    [
      'wider than the viewport shrinks to fit',
      { ...base, viewport: { width: 150, height: 800 } },
      { width: 134, left: 8 },
    ],
  ] as const)('%s', (_name, request, expected) => {
    expect(placeDropdown(request)).toMatchObject(expected);
  });

  it.each([
    ['opens 6 px below', base, { side: 'bottom', top: 138, maxHeight: 320 }],
    [
      'asked to open above with room there',
      { ...base, side: 'top', trigger: { ...trigger, top: 500 }, measured: { width: 100, height: 200 } },
      { side: 'top', top: 294 },
    ],
    [
      'near the bottom edge it opens upwards',
      { ...base, trigger: { ...trigger, top: 740 }, measured: { width: 100, height: 200 } },
      { side: 'top', top: 534, maxHeight: 320 },
    ],
    [
      'a short menu that fits below stays below',
      { ...base, trigger: { ...trigger, top: 700 }, measured: { width: 100, height: 40 } },
      { side: 'bottom', top: 738, maxHeight: 120 },
    ],
    [
      'asked above but no room: flips below',
      { ...base, side: 'top', trigger: { ...trigger, top: 20 }, measured: { width: 100, height: 200 } },
      { side: 'bottom', top: 58 },
    ],
    [
      'half the viewport caps the height',
      { ...base, viewport: { width: 1280, height: 400 }, trigger: { ...trigger, top: 10 } },
      { maxHeight: 200 },
    ],
    [
      'room counts as at least 120 px on both sides',
      {
        ...base,
        viewport: { width: 1280, height: 260 },
        trigger: { ...trigger, top: 114 },
        measured: { width: 100, height: 140 },
      },
      { side: 'bottom', top: 152, maxHeight: 120 },
    ],
    [
      'top kept 8 px inside when opening above with little room',
      {
        ...base,
        side: 'top',
        viewport: { width: 1280, height: 260 },
        trigger: { ...trigger, top: 120 },
        measured: { width: 100, height: 130 },
      },
      { side: 'top', top: 8, maxHeight: 120 },
    ],
    [
      'unmeasured menu opening above is placed at its largest height',
      { ...base, side: 'top', trigger: { ...trigger, top: 700 } },
      { side: 'top', top: 374, maxHeight: 320 },
    ],
  ] as const)('%s', (_name, request, expected) => {
    expect(placeDropdown(request)).toMatchObject(expected);
  });
});
