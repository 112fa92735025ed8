// The ring around a setting picked from the search results: the field is brought to the middle of the view and
// ringed until the time runs out or another section is picked.
import { useEffect, useState, type RefObject } from 'react';
import { isDesktopHost } from '../../../core/host/bridge';
import { isReducedMotion } from '../../../core/motion/reduced_motion';
import { FIELD_ATTRIBUTE } from './setting_field';

export const HIGHLIGHT_MS = 2200;
export const HIGHLIGHT_ATTRIBUTE = 'data-highlighted';

export function useFieldHighlight(content: RefObject<HTMLElement | null>) {
  // A new object each time, so picking the same field again rings it again.
  const [ring, setRing] = useState<{ field: string } | null>(null);

  useEffect(() => {
    if (ring === null) return;
    const element = content.current?.querySelector(`[${FIELD_ATTRIBUTE}="${ring.field}"]`);
    element?.setAttribute(HIGHLIGHT_ATTRIBUTE, 'true');
    element?.scrollIntoView({
      block: 'center',
      behavior: isReducedMotion() || isDesktopHost() ? 'instant' : 'smooth',
    });
    const timer = window.setTimeout(() => setRing(null), HIGHLIGHT_MS);
    return () => {
      window.clearTimeout(timer);
      element?.removeAttribute(HIGHLIGHT_ATTRIBUTE);
    };
  }, [ring, content]);

  return {
    highlighted: ring?.field ?? null,
    highlight: (field: string) => setRing({ field }),
    endHighlight: () => setRing(null),
  };
}
