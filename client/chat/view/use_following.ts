// Whether the thread keeps itself scrolled to the end: a one-pixel sentinel after the last message is watched
// within the scrolling thread, with 64 px of slack below, and the thread is scrolled to its end whenever it
// grows, starts or stops streaming, or the user returns to the end, while following. Starting a turn follows.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { isReducedMotion } from '../../core/motion/reduced_motion';

const BOTTOM_SLACK_PX = 64;
const BOTTOM_SLACK = `0px 0px ${BOTTOM_SLACK_PX}px 0px`;
const FOCUS_SCROLL_DELAY_MS = 250;
/** How long after a wheel turn, touch, key or pointer press a scroll counts as the user's own. */
const USER_SCROLL_WINDOW_MS = 800;
const USER_SCROLL_EVENTS = ['wheel', 'touchmove', 'keydown', 'pointerdown'] as const;

export interface FollowingInput {
  conversationKey: string;
  /** Number of messages plus the length of the last one's text. */
  growth: number;
  streaming: boolean;
}

export function useFollowing({ conversationKey, growth, streaming }: FollowingInput) {
  const [scroller, setScroller] = useState<HTMLElement | null>(null);
  const [sentinel, setSentinel] = useState<HTMLElement | null>(null);
  const [following, setFollowing] = useState(true);
  const followingRef = useRef(following);
  useEffect(() => {
    followingRef.current = following;
  });
  // A newly opened conversation is followed from its end, and so is every turn as it starts (send, regenerate
  // or edit), wherever the user had scrolled to.
  const [seen, setSeen] = useState({ conversationKey, streaming });
  if (seen.conversationKey !== conversationKey || seen.streaming !== streaming) {
    if (seen.conversationKey !== conversationKey || streaming) setFollowing(true);
    setSeen({ conversationKey, streaming });
  }

  const scrollToEnd = useCallback(
    (behavior: ScrollBehavior) => {
      if (!scroller) return;
      scroller.scrollTo({ top: scroller.scrollHeight, behavior: isReducedMotion() ? 'instant' : behavior });
    },
    [scroller],
  );

  useEffect(() => {
    if (!scroller || !sentinel || typeof IntersectionObserver === 'undefined') return;
    const observer = new IntersectionObserver(([entry]) => entry && setFollowing(entry.isIntersecting), {
      root: scroller,
      rootMargin: BOTTOM_SLACK,
    });
    observer.observe(sentinel);
    return () => observer.disconnect();
  }, [scroller, sentinel]);

  useLayoutEffect(() => scrollToEnd('instant'), [conversationKey, scrollToEnd]);

  useLayoutEffect(() => {
    if (following) scrollToEnd(streaming ? 'instant' : 'smooth');
  }, [growth, streaming, following, scrollToEnd]);

  // Rows also grow without new text (Markdown drawn once its code has loaded, images arriving); resize
  // observers run before intersection observers, so the end is kept in view before the sentinel is judged.
  useEffect(() => {
    const column = scroller?.firstElementChild;
    if (!column || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => followingRef.current && scrollToEnd('instant'));
    observer.observe(column);
    return () => observer.disconnect();
  }, [scroller, scrollToEnd]);

  // A jump up by the user (scroll bar, Home, a fast wheel) draws the rows at the top, and their growth would
  // pull the thread back to its end before the sentinel is judged; so a move up that the user made, away from
  // the end, stops following at once. Only the user's own moves count: the browser also moves the thread up
  // when rows above the viewport settle to smaller heights.
  useEffect(() => {
    if (!scroller) return;
    let userMoveUntil = 0;
    let lastTop = scroller.scrollTop;
    const onUserInput = () => {
      userMoveUntil = performance.now() + USER_SCROLL_WINDOW_MS;
    };
    const onScroll = () => {
      const top = scroller.scrollTop;
      const fromEnd = scroller.scrollHeight - top - scroller.clientHeight;
      if (top < lastTop && fromEnd > BOTTOM_SLACK_PX && performance.now() < userMoveUntil) {
        followingRef.current = false;
        setFollowing(false);
      }
      lastTop = top;
    };
    for (const type of USER_SCROLL_EVENTS) scroller.addEventListener(type, onUserInput, { passive: true });
    scroller.addEventListener('scroll', onScroll, { passive: true });
    return () => {
      for (const type of USER_SCROLL_EVENTS) scroller.removeEventListener(type, onUserInput);
      scroller.removeEventListener('scroll', onScroll);
    };
  }, [scroller]);

  // An on-screen keyboard opening shrinks the visible viewport; a focused text field waits for it.
  useEffect(() => {
    const viewport = window.visualViewport;
    const onResize = () => followingRef.current && scrollToEnd('instant');
    let timer: ReturnType<typeof setTimeout> | undefined;
    const onFocus = (event: FocusEvent) => {
      if (!(event.target instanceof HTMLTextAreaElement) || !followingRef.current) return;
      clearTimeout(timer);
      timer = setTimeout(() => followingRef.current && scrollToEnd('instant'), FOCUS_SCROLL_DELAY_MS);
    };
    viewport?.addEventListener('resize', onResize);
    document.addEventListener('focusin', onFocus);
    return () => {
      viewport?.removeEventListener('resize', onResize);
      document.removeEventListener('focusin', onFocus);
      clearTimeout(timer);
    };
  }, [scrollToEnd]);

  const returnToEnd = () => {
    setFollowing(true);
    scrollToEnd('smooth');
  };

  return { following, setScroller, setSentinel, scroller, returnToEnd };
}
