import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { productName } from '../../core/build_params';
import { ChatLogo, REPLAY_GAP_MS } from './chat_logo';

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(0);
});
afterEach(() => vi.useRealTimers());

describe('the chat logo', () => {
  it('carries the product name, and each instance draws with its own gradient', () => {
    render(
      <>
        <ChatLogo />
        <ChatLogo />
      </>,
    );
    const marks = screen.getAllByRole('img', { name: productName });
    const gradients = marks.map((mark) => {
      const reference = mark.querySelector('.chat-logo__outer')?.getAttribute('stroke') ?? '';
      const id = /^url\(#(.+)\)$/.exec(reference)?.[1] ?? '';
      expect(mark.querySelector(`[id="${id}"]`)?.tagName).toBe('linearGradient');
      return id;
    });
    expect(new Set(gradients).size).toBe(2);
  });

  it.each([
    ['a pointer right after it appeared', [1_000], 0],
    ['a pointer once the gap has passed', [REPLAY_GAP_MS], 1],
    ['a second pointer too soon after a replay', [REPLAY_GAP_MS, REPLAY_GAP_MS + 3_000], 1],
    ['pointers a gap apart', [REPLAY_GAP_MS, 2 * REPLAY_GAP_MS, 3 * REPLAY_GAP_MS + 1], 3],
  ])('%s replays it %i time(s)', (_name, pointerTimes, replays) => {
    render(<ChatLogo />);
    const mark = screen.getByRole('img');
    const drawings = new Set([mark.querySelector('g')]);
    for (const time of pointerTimes) {
      vi.setSystemTime(time);
      fireEvent.pointerEnter(mark);
      drawings.add(mark.querySelector('g'));
    }
    // A replay draws the parts afresh (new elements, whose animations start over).
    expect(drawings.size - 1).toBe(replays);
  });
});
