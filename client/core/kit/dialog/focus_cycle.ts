// The focusable elements of a dialog, in document order and visible only, and the next one for Tab/Shift+Tab.

export const FOCUSABLE_SELECTOR =
  'a[href], button:not([disabled]), textarea:not([disabled]), input:not([disabled]), select:not([disabled]), [tabindex]:not([tabindex="-1"])';

export function visibleFocusables(container: HTMLElement): HTMLElement[] {
  return Array.from(container.querySelectorAll<HTMLElement>(FOCUSABLE_SELECTOR)).filter((element) =>
    isShown(element, container),
  );
}

/** The element Tab (or Shift+Tab when backwards) moves to, wrapping at both ends; null when there is none. */
export function nextFocus(
  focusables: readonly HTMLElement[],
  current: Element | null,
  backwards: boolean,
): HTMLElement | null {
  if (focusables.length === 0) return null;
  const index = focusables.findIndex((element) => element === current);
  if (index === -1) return (backwards ? focusables[focusables.length - 1] : focusables[0]) ?? null;
  const step = backwards ? -1 : 1;
  return focusables[(index + step + focusables.length) % focusables.length] ?? null;
}

// Visibility is read from styles rather than layout boxes, so it holds in every engine the tests run in.
function isShown(element: HTMLElement, container: HTMLElement): boolean {
  if (getComputedStyle(element).visibility === 'hidden') return false;
  for (let node: HTMLElement | null = element; node && node !== container; node = node.parentElement) {
    if (node.hidden || getComputedStyle(node).display === 'none') return false;
  }
  return true;
}
