// On narrow windows the settings sections form one row wider than the screen, faded at its right end. The
// chosen entry is kept in sight, clear of the fade, when the choice changes and whenever the row's width does
// (turning a desktop window into a phone-sized one would otherwise leave it under the fade).
import { useEffect, type RefObject } from 'react';

/** The width of the fade at the right end of the section row (see settings_dialog.css). */
export const ROW_FADE_PX = 32;

interface Span {
  left: number;
  right: number;
}

/** How far the row must scroll sideways so that the entry is in view clear of the fade; 0 when it already is. */
export function sidewaysScrollToShow(row: Span, entry: Span, fade = ROW_FADE_PX): number {
  if (entry.right > row.right - fade) return entry.right - row.right + fade;
  if (entry.left < row.left) return -(row.left - entry.left + fade);
  return 0;
}

function showChosenEntry(row: HTMLElement): void {
  const chosen = row.querySelector('[aria-current="page"]');
  if (!chosen || row.scrollWidth <= row.clientWidth) return;
  row.scrollLeft += sidewaysScrollToShow(row.getBoundingClientRect(), chosen.getBoundingClientRect());
}

/** Keeps the row's chosen entry (the one marked aria-current="page") in view; `choice` names what is chosen. */
export function useChosenEntryInView(rowRef: RefObject<HTMLElement | null>, choice: unknown): void {
  useEffect(() => {
    const row = rowRef.current;
    if (!row) return;
    showChosenEntry(row);
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => showChosenEntry(row));
    observer.observe(row);
    return () => observer.disconnect();
  }, [rowRef, choice]);
}
