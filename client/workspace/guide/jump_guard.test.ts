import { describe, expect, it } from 'vitest';
import { JUMP_GUARD_LIMIT_MS, startJumpGuard, type GuardPlatform } from './jump_guard';

/** A scroll position, frames and timers the test drives by hand. */
function fakePlatform() {
  let position = 0;
  let now = 0;
  let frames: (() => void)[] = [];
  let timers: { at: number; callback: () => void; handle: number }[] = [];
  let next = 1;
  const scrollEnd = new Set<() => void>();
  const platform: GuardPlatform = {
    position: () => position,
    requestFrame: (callback) => {
      frames.push(callback);
      return frames.length;
    },
    cancelFrame: () => {
      frames = [];
    },
    setTimer: (callback, ms) => {
      timers.push({ at: now + ms, callback, handle: next });
      return next++;
    },
    clearTimer: (handle) => {
      timers = timers.filter((timer) => timer.handle !== handle);
    },
    onScrollEnd: (callback) => {
      scrollEnd.add(callback);
      return () => scrollEnd.delete(callback);
    },
  };
  return {
    platform,
    /** One animation frame of `ms`, with the scroll position at `to` when it is drawn. */
    frame(to: number, ms = 16) {
      position = to;
      this.advance(ms);
      const due = frames;
      frames = [];
      for (const callback of due) callback();
    },
    advance(ms: number) {
      now += ms;
      for (const timer of timers.filter((candidate) => candidate.at <= now)) {
        timers = timers.filter((candidate) => candidate !== timer);
        timer.callback();
      }
    },
    scrollEnded: () => [...scrollEnd].forEach((callback) => callback()),
    pending: () => ({ frames: frames.length, timers: timers.length, listeners: scrollEnd.size }),
  };
}

// Steps: ['frame', position] draws a frame; ['wait', ms] lets time pass without frames; ['scrollend'].
type Step = ['frame', number] | ['wait', number] | ['scrollend'];

describe('the jump guard', () => {
  it.each<[string, Step[], number]>([
    [
      'ends at the second still frame after movement',
      [
        ['frame', 100],
        ['frame', 200],
        ['frame', 200],
        ['frame', 200],
      ],
      4,
    ],
    [
      'one still frame between movements is not enough',
      [
        ['frame', 100],
        ['frame', 100],
        ['frame', 150],
        ['frame', 150],
        ['frame', 150],
      ],
      5,
    ],
    [
      'still frames before any movement do not end it',
      [
        ['frame', 0],
        ['frame', 0],
        ['frame', 0],
      ],
      -1,
    ],
    ['ends at scroll end after movement', [['frame', 100], ['scrollend']], 2],
    ['a scroll end before movement does not end it', [['scrollend'], ['frame', 0]], -1],
    ['ends when nothing moves for the time limit', [['wait', JUMP_GUARD_LIMIT_MS]], 1],
    [
      'movement restarts the time limit',
      [
        ['wait', 700],
        ['frame', 50],
        ['wait', 700],
        ['wait', 100],
      ],
      4,
    ],
  ])('%s', (_name, steps, endsAtStep) => {
    const fake = fakePlatform();
    let endedAt = -1;
    startJumpGuard(fake.platform, () => {
      if (endedAt === -1) endedAt = steps.indexOf(current) + 1;
    });
    let current: Step = steps[0]!;
    for (const step of steps) {
      current = step;
      if (step[0] === 'frame') fake.frame(step[1]);
      else if (step[0] === 'wait') fake.advance(step[1]);
      else fake.scrollEnded();
    }
    expect(endedAt).toBe(endsAtStep);
    if (endsAtStep !== -1) expect(fake.pending()).toEqual({ frames: 0, timers: 0, listeners: 0 });
  });

  it('ended by hand, it stops everything and reports once', () => {
    const fake = fakePlatform();
    let ends = 0;
    const guard = startJumpGuard(fake.platform, () => ends++);
    fake.frame(40);
    guard.end();
    guard.end();
    fake.advance(JUMP_GUARD_LIMIT_MS);
    expect(ends).toBe(1);
    expect(fake.pending()).toEqual({ frames: 0, timers: 0, listeners: 0 });
  });
});
