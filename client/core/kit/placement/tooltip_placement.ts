// Where a tooltip goes: 8 px from its trigger on the asked side, then moved to stay 4 px inside the viewport.
import type { Box, Viewport } from './dropdown_placement';

export type TooltipSide = 'top' | 'bottom' | 'left' | 'right';

export const TOOLTIP_GAP = 8;
export const TOOLTIP_INSET = 4;

export function placeTooltip(
  trigger: Box,
  tip: { width: number; height: number },
  side: TooltipSide,
  viewport: Viewport,
): { top: number; left: number } {
  const centreX = trigger.left + trigger.width / 2 - tip.width / 2;
  const centreY = trigger.top + trigger.height / 2 - tip.height / 2;
  const preferred = {
    top: { top: trigger.top - TOOLTIP_GAP - tip.height, left: centreX },
    bottom: { top: trigger.top + trigger.height + TOOLTIP_GAP, left: centreX },
    left: { top: centreY, left: trigger.left - TOOLTIP_GAP - tip.width },
    right: { top: centreY, left: trigger.left + trigger.width + TOOLTIP_GAP },
  }[side];
  return {
    top: keepInside(preferred.top, tip.height, viewport.height),
    left: keepInside(preferred.left, tip.width, viewport.width),
  };
}

/** Keeps [start, start + size] inside [inset, extent - inset]; the start edge wins when it cannot fit. */
function keepInside(start: number, size: number, extent: number): number {
  return Math.max(TOOLTIP_INSET, Math.min(start, extent - TOOLTIP_INSET - size));
}
