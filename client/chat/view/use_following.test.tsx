import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { captureResizes } from '../../core/testing/resize_observer';
import { useFollowing } from './use_following';

/** A thread 1000 px high in a 200 px scroller whose scroll position the test moves by hand. */
function threadScroller() {
  const scroller = document.createElement('div');
  scroller.appendChild(document.createElement('div'));
  let top = 800;
  Object.defineProperties(scroller, {
    scrollHeight: { value: 1000 },
    clientHeight: { value: 200 },
    scrollTop: { get: () => top, set: (value: number) => (top = value) },
  });
  const scrollTo = vi.fn();
  scroller.scrollTo = scrollTo as typeof scroller.scrollTo;
  const moveTo = (next: number) => {
    top = next;
    scroller.dispatchEvent(new Event('scroll'));
  };
  return { scroller, scrollTo, moveTo };
}

const resized = captureResizes();

describe('following the end of the thread while rows grow', () => {
  it.each([
    { move: 'the user jumps to the top', input: 'pointerdown', to: 0, keepsFollowing: false },
    { move: 'the user wheels up past the slack', input: 'wheel', to: 600, keepsFollowing: false },
    { move: 'the user wheels up within the slack', input: 'wheel', to: 760, keepsFollowing: true },
    { move: 'the browser moves the thread up by itself', input: null, to: 0, keepsFollowing: true },
  ])('$move: following afterwards is $keepsFollowing', ({ input, to, keepsFollowing }) => {
    const { scroller, scrollTo, moveTo } = threadScroller();
    const { result } = renderHook(() => useFollowing({ conversationKey: 'c1', growth: 1, streaming: false }));
    act(() => result.current.setScroller(scroller));
    scrollTo.mockClear();

    act(() => {
      if (input) scroller.dispatchEvent(new Event(input));
      moveTo(to);
    });
    // Rows drawn at the new position grow the column before the sentinel has been judged.
    act(() => resized());

    expect(scrollTo.mock.calls.length > 0).toBe(keepsFollowing);
    expect(result.current.following).toBe(keepsFollowing);
  });
});
