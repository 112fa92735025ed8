// Zoom steps and the sizes a PDF page is drawn at: fitted to the page area's width, zoomed by the step, drawn
// at up to twice the display resolution.
export const ZOOM_STEPS = [0.5, 0.75, 1, 1.25, 1.5, 2, 3] as const;
export const DEFAULT_ZOOM_INDEX = 2;
/** Free space around the page, on every side. */
export const PAGE_MARGIN_PX = 24;
const MIN_BASE_SCALE = 0.2;
const MAX_PIXEL_RATIO = 2;

export interface PageDrawing {
  scale: number;
  pixelRatio: number;
  /** The canvas in device pixels. */
  canvasWidth: number;
  canvasHeight: number;
  /** The canvas on screen, in CSS pixels. */
  displayWidth: number;
  displayHeight: number;
}

export function pageDrawing(
  areaWidth: number,
  page: { width: number; height: number },
  zoomIndex: number,
  devicePixelRatio: number,
): PageDrawing {
  const base = Math.max((areaWidth - 2 * PAGE_MARGIN_PX) / page.width, MIN_BASE_SCALE);
  const scale = base * ZOOM_STEPS[clampZoom(zoomIndex)]!;
  const pixelRatio = Math.min(devicePixelRatio || 1, MAX_PIXEL_RATIO);
  const width = page.width * scale;
  const height = page.height * scale;
  return {
    scale,
    pixelRatio,
    canvasWidth: Math.floor(width * pixelRatio),
    canvasHeight: Math.floor(height * pixelRatio),
    displayWidth: Math.floor(width),
    displayHeight: Math.floor(height),
  };
}

export function clampZoom(index: number): number {
  return Math.min(Math.max(index, 0), ZOOM_STEPS.length - 1);
}

export function zoomPercent(index: number): number {
  return Math.round(ZOOM_STEPS[clampZoom(index)]! * 100);
}

export interface PdfControls {
  previous: boolean;
  next: boolean;
  zoomOut: boolean;
  zoomIn: boolean;
}

/** Which toolbar buttons can act; the page count is 1 until the document is known. */
export function pdfControls(page: number, pageCount: number | null, zoomIndex: number): PdfControls {
  return {
    previous: page > 1,
    next: page < (pageCount ?? 1),
    zoomOut: zoomIndex > 0,
    zoomIn: zoomIndex < ZOOM_STEPS.length - 1,
  };
}
