// Where a dropdown menu goes: its width, side, left and top edges and maximum height, from the trigger's box,
// the viewport and what has been measured of the menu so far. Pure, so the rules can be checked as a table.

export interface Box {
  top: number;
  left: number;
  width: number;
  height: number;
}

export interface Viewport {
  width: number;
  height: number;
}

export type MenuSide = 'bottom' | 'top';
export type MenuAlign = 'start' | 'end';

export interface DropdownPlacementRequest {
  trigger: Box;
  viewport: Viewport;
  side: MenuSide;
  align: MenuAlign;
  /** A width asked for by the caller wins over every measurement. */
  width?: number;
  /** The menu's own size once rendered; null until the first measurement. */
  measured: { width: number; height: number } | null;
}

export interface DropdownPlacement {
  side: MenuSide;
  top: number;
  left: number;
  width: number;
  maxHeight: number;
}

export const MENU_OFFSET = 6;
export const VIEWPORT_INSET = 8;
export const UNMEASURED_MENU_WIDTH = 180;
export const MAX_MENU_HEIGHT = 320;
export const MIN_MENU_ROOM = 120;

export function placeDropdown(request: DropdownPlacementRequest): DropdownPlacement {
  const { trigger, viewport, measured } = request;
  const naturalWidth = request.width ?? Math.max(trigger.width, measured?.width ?? UNMEASURED_MENU_WIDTH);
  // A menu wider than the viewport would break the inset on one side; the viewport wins.
  const width = Math.max(0, Math.min(naturalWidth, viewport.width - 2 * VIEWPORT_INSET));

  const preferredLeft = request.align === 'end' ? trigger.left + trigger.width - width : trigger.left;
  const left = clamp(preferredLeft, VIEWPORT_INSET, viewport.width - VIEWPORT_INSET - width);

  const heightLimit = Math.min(MAX_MENU_HEIGHT, viewport.height / 2);
  const wantedHeight = Math.min(measured?.height ?? heightLimit, heightLimit);
  const room: Record<MenuSide, number> = {
    bottom: viewport.height - (trigger.top + trigger.height) - MENU_OFFSET - VIEWPORT_INSET,
    top: trigger.top - MENU_OFFSET - VIEWPORT_INSET,
  };
  const other: MenuSide = request.side === 'bottom' ? 'top' : 'bottom';
  const side = room[request.side] < wantedHeight && room[other] > room[request.side] ? other : request.side;
  const maxHeight = Math.min(heightLimit, Math.max(room[side], MIN_MENU_ROOM));

  const shownHeight = Math.min(wantedHeight, maxHeight);
  const preferredTop =
    side === 'bottom' ? trigger.top + trigger.height + MENU_OFFSET : trigger.top - MENU_OFFSET - shownHeight;
  return { side, left, width, maxHeight, top: Math.max(VIEWPORT_INSET, preferredTop) };
}

function clamp(value: number, low: number, high: number): number {
  return Math.max(low, Math.min(value, high));
}
