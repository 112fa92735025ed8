// The sections that have been on screen at least once (inside the scrolling area less its bottom 12 %), so each
// fades up the first time only.
import { useEffect, useState, type RefObject } from 'react';

const ABOVE_THE_BOTTOM = '0px 0px -12% 0px';

export function useSeenOnce(scroller: RefObject<HTMLElement | null>): ReadonlySet<string> {
  const [seen, setSeen] = useState<ReadonlySet<string>>(() => new Set());
  useEffect(() => {
    const root = scroller.current;
    if (!root) return;
    const observer = new IntersectionObserver(
      (entries) => {
        const arrived = entries.filter((entry) => entry.isIntersecting).map((entry) => entry.target);
        if (arrived.length === 0) return;
        for (const target of arrived) observer.unobserve(target);
        setSeen((current) => new Set([...current, ...arrived.map((target) => target.id)]));
      },
      { root, rootMargin: ABOVE_THE_BOTTOM, threshold: 0 },
    );
    for (const section of root.querySelectorAll('.guide-section')) observer.observe(section);
    return () => observer.disconnect();
  }, [scroller]);
  return seen;
}
