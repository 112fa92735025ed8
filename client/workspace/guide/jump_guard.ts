// While a jump scrolls the guide to a section, the sections passed on the way must not light up one by one: the
// guard holds the scroll-driven tracking until the scrolling has settled. It watches the scroll position every
// frame and ends at the second still frame after movement, at a scroll-end event after movement, or when no
// movement has been seen for the time limit (counted from the start and from each movement).

export const JUMP_GUARD_LIMIT_MS = 800;

export interface GuardPlatform {
  position(): number;
  requestFrame(callback: () => void): number;
  cancelFrame(handle: number): void;
  setTimer(callback: () => void, ms: number): number;
  clearTimer(handle: number): void;
  /** Listens for the end of scrolling; gives back the way to stop listening. */
  onScrollEnd(callback: () => void): () => void;
}

export interface JumpGuard {
  end(): void;
}

export function startJumpGuard(platform: GuardPlatform, onEnd: () => void): JumpGuard {
  let last = platform.position();
  let moved = false;
  let stillFrames = 0;
  let ended = false;
  let frame = 0;
  let timer = platform.setTimer(() => end(), JUMP_GUARD_LIMIT_MS);
  const stopListening = platform.onScrollEnd(() => {
    if (moved) end();
  });

  function end() {
    if (ended) return;
    ended = true;
    platform.cancelFrame(frame);
    platform.clearTimer(timer);
    stopListening();
    onEnd();
  }

  function check() {
    const position = platform.position();
    if (position !== last) {
      last = position;
      moved = true;
      stillFrames = 0;
      platform.clearTimer(timer);
      timer = platform.setTimer(() => end(), JUMP_GUARD_LIMIT_MS);
    } else if (moved && ++stillFrames >= 2) {
      return end();
    }
    frame = platform.requestFrame(check);
  }

  frame = platform.requestFrame(check);
  return { end };
}

/** The platform of a real scrolling element. */
export function elementGuardPlatform(scroller: HTMLElement): GuardPlatform {
  return {
    position: () => scroller.scrollTop,
    requestFrame: (callback) => requestAnimationFrame(callback),
    cancelFrame: (handle) => cancelAnimationFrame(handle),
    setTimer: (callback, ms) => window.setTimeout(callback, ms),
    clearTimer: (handle) => window.clearTimeout(handle),
    onScrollEnd: (callback) => {
      scroller.addEventListener('scrollend', callback);
      return () => scroller.removeEventListener('scrollend', callback);
    },
  };
}
