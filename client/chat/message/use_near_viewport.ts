// Whether an element has come within a margin of the visible area; once it has, the answer stays true, so
// what was loaded for it stays shown while scrolling away.
import { useEffect, useState, type RefObject } from 'react';

/** Images start loading when their place comes this close to the visible area. */
export const NEAR_VIEWPORT_MARGIN = '120px';

export function useNearViewport(element: RefObject<Element | null>): boolean {
  const canObserve = typeof IntersectionObserver !== 'undefined';
  const [near, setNear] = useState(!canObserve);
  useEffect(() => {
    const node = element.current;
    if (near || !node || !canObserve) return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) setNear(true);
      },
      { rootMargin: NEAR_VIEWPORT_MARGIN },
    );
    observer.observe(node);
    return () => observer.disconnect();
  }, [element, near, canObserve]);
  return near;
}
