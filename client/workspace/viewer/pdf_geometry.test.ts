import { describe, expect, it } from 'vitest';
import { DEFAULT_ZOOM_INDEX, pageDrawing, pdfControls, ZOOM_STEPS, zoomPercent } from './pdf_geometry';

const A4 = { width: 595, height: 842 };

describe('page drawing', () => {
  it.each<[string, number, number, number, Partial<ReturnType<typeof pageDrawing>>]>([
    [
      'fits the area less its margins at 100 %',
      643,
      2,
      1,
      { scale: 1, pixelRatio: 1, displayWidth: 595, displayHeight: 842 },
    ],
    [
      'a narrow area stops at the smallest base scale',
      60,
      2,
      1,
      { scale: 0.2, displayWidth: 119, displayHeight: 168 },
    ],
    ['zoom multiplies the base scale', 643, 6, 1, { scale: 3, displayWidth: 1785 }],
    ['the smallest zoom step', 643, 0, 1, { scale: 0.5, displayWidth: 297, displayHeight: 421 }],
    [
      'pixel ratio 1.5 enlarges the canvas only',
      643,
      2,
      1.5,
      { pixelRatio: 1.5, canvasWidth: 892, canvasHeight: 1263, displayWidth: 595 },
    ],
    ['pixel ratio is capped at 2', 643, 2, 3, { pixelRatio: 2, canvasWidth: 1190, canvasHeight: 1684 }],
    ['a missing pixel ratio counts as 1', 643, 2, 0, { pixelRatio: 1, canvasWidth: 595 }],
    ['zoom indexes past the ends are clamped', 643, 40, 1, { scale: 3 }],
  ])('%s', (_name, areaWidth, zoomIndex, ratio, expected) => {
    expect(pageDrawing(areaWidth, A4, zoomIndex, ratio)).toMatchObject(expected);
  });

  it('floors every size', () => {
    const drawing = pageDrawing(700, { width: 333, height: 777 }, 3, 1.3);
    for (const size of [
      drawing.canvasWidth,
      drawing.canvasHeight,
      drawing.displayWidth,
      drawing.displayHeight,
    ]) {
      expect(Number.isInteger(size)).toBe(true);
    }
    expect(drawing.displayWidth).toBe(Math.floor(333 * drawing.scale));
    expect(drawing.canvasHeight).toBe(Math.floor(777 * drawing.scale * 1.3));
  });
});

describe('zoom steps', () => {
  it('go from 50 % to 300 % and start at 100 %', () => {
    expect(ZOOM_STEPS.map((_, index) => zoomPercent(index))).toEqual([50, 75, 100, 125, 150, 200, 300]);
    expect(zoomPercent(DEFAULT_ZOOM_INDEX)).toBe(100);
  });
});

describe('toolbar buttons', () => {
  it.each<[string, number, number | null, number, ReturnType<typeof pdfControls>]>([
    ['first page, count unknown', 1, null, 2, { previous: false, next: false, zoomOut: true, zoomIn: true }],
    ['first of many', 1, 100, 2, { previous: false, next: true, zoomOut: true, zoomIn: true }],
    ['middle', 50, 100, 2, { previous: true, next: true, zoomOut: true, zoomIn: true }],
    ['last page at 300 %', 100, 100, 6, { previous: true, next: false, zoomOut: true, zoomIn: false }],
    ['a one-page document at 50 %', 1, 1, 0, { previous: false, next: false, zoomOut: false, zoomIn: true }],
  ])('%s', (_name, page, count, zoom, controls) => {
    expect(pdfControls(page, count, zoom)).toEqual(controls);
  });
});
