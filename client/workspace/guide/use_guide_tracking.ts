// The guide's reading position: which section is active as the reader scrolls, and jumps to a section that mark
// it at once and hold the tracking (the jump guard) until the scrolling settles.
import { useEffect, useRef, useState, type RefObject } from 'react';
import { isDesktopHost } from '../../core/host/bridge';
import { isReducedMotion } from '../../core/motion/reduced_motion';
import { activeSectionAfter } from './active_section';
import { GUIDE_SECTIONS, FIRST_SECTION_ID } from './guide_sections';
import { elementGuardPlatform, startJumpGuard, type JumpGuard } from './jump_guard';

const ORDER = GUIDE_SECTIONS.map(({ id }) => id);
// The observation band: the scrolling area's top third.
const TOP_THIRD = '0px 0px -66% 0px';

export function useGuideTracking(scroller: RefObject<HTMLElement | null>) {
  const [active, setActive] = useState(FIRST_SECTION_ID);
  const guard = useRef<JumpGuard | null>(null);

  useEffect(() => {
    const root = scroller.current;
    if (!root) return;
    const overlapping = new Set<string>();
    const observer = new IntersectionObserver(
      (entries) => {
        for (const entry of entries) {
          if (entry.isIntersecting) overlapping.add(entry.target.id);
          else overlapping.delete(entry.target.id);
        }
        if (!guard.current) setActive((current) => activeSectionAfter(ORDER, overlapping, current));
      },
      { root, rootMargin: TOP_THIRD, threshold: 0 },
    );
    for (const id of ORDER) {
      const section = root.querySelector(`[id="${id}"]`);
      if (section) observer.observe(section);
    }
    return () => {
      observer.disconnect();
      guard.current?.end();
    };
  }, [scroller]);

  const jumpTo = (id: string) => {
    const root = scroller.current;
    const section = root?.querySelector(`[id="${id}"]`);
    if (!root || !section) return;
    setActive(id);
    guard.current?.end();
    const instant = isReducedMotion();
    guard.current = instant
      ? null
      : startJumpGuard(elementGuardPlatform(root), () => {
          guard.current = null;
        });
    section.scrollIntoView({ block: 'start', behavior: instant || isDesktopHost() ? 'instant' : 'smooth' });
  };

  return { active, jumpTo };
}
