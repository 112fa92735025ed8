// Where the share panel sits: under its button with a gap, right edges aligned, kept inside the window; above
// the button when it would run past the window's bottom.

export const PANEL_GAP = 6;
export const WINDOW_MARGIN = 8;

export interface Box {
  top: number;
  left: number;
  width: number;
  height: number;
}

export interface PanelPlacement {
  top: number;
  left: number;
  side: 'below' | 'above';
}

export function placeSharePanel(
  button: Box,
  panel: { width: number; height: number },
  viewport: { width: number; height: number },
): PanelPlacement {
  const right = button.left + button.width;
  const maxLeft = viewport.width - WINDOW_MARGIN - panel.width;
  const left = Math.max(WINDOW_MARGIN, Math.min(right - panel.width, maxLeft));
  const below = button.top + button.height + PANEL_GAP;
  if (below + panel.height <= viewport.height - WINDOW_MARGIN) return { top: below, left, side: 'below' };
  const above = Math.max(WINDOW_MARGIN, button.top - PANEL_GAP - panel.height);
  return { top: above, left, side: 'above' };
}
