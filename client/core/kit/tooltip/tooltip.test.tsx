import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { IconButton } from '../button/button';
import { setUpKitTest } from '../testing/render_kit';
import { Tooltip, TOOLTIP_DELAY_MS } from './tooltip';

// Events are fired directly: user-event's own waits never end under fake timers in this runner.
beforeEach(() => {
  setUpKitTest();
  vi.useFakeTimers();
});
afterEach(() => vi.useRealTimers());

const wait = (ms: number) => act(() => void vi.advanceTimersByTime(ms));
const hover = (element: Element, pointerType = 'mouse') => fireEvent.pointerOver(element, { pointerType });
const unhover = (element: Element) => fireEvent.pointerOut(element, { relatedTarget: document.body });

function renderTooltip() {
  render(
    <>
      <Tooltip content="Copy the answer">
        <button>Copy</button>
      </Tooltip>
      <button>Next</button>
    </>,
  );
  return screen.getByRole('button', { name: 'Copy' });
}

describe('Tooltip', () => {
  it('appears 350 ms after hover, not before, and describes its trigger', () => {
    const trigger = renderTooltip();
    hover(trigger);
    wait(TOOLTIP_DELAY_MS - 1);
    expect(screen.queryByRole('tooltip')).toBeNull();
    wait(1);
    expect(screen.getByRole('tooltip')).toHaveTextContent('Copy the answer');
    expect(trigger).toHaveAccessibleDescription('Copy the answer');
  });

  it('disappears at once on leave', () => {
    const trigger = renderTooltip();
    hover(trigger);
    wait(TOOLTIP_DELAY_MS);
    unhover(trigger);
    expect(screen.queryByRole('tooltip')).toBeNull();
  });

  it('a leave before the delay cancels it', () => {
    const trigger = renderTooltip();
    hover(trigger);
    wait(200);
    unhover(trigger);
    wait(1000);
    expect(screen.queryByRole('tooltip')).toBeNull();
  });

  it('appears 350 ms after keyboard focus and disappears at once on blur', () => {
    const trigger = renderTooltip();
    act(() => trigger.focus());
    wait(TOOLTIP_DELAY_MS - 1);
    expect(screen.queryByRole('tooltip')).toBeNull();
    wait(1);
    expect(screen.getByRole('tooltip')).toBeInTheDocument();
    act(() => screen.getByRole('button', { name: 'Next' }).focus());
    expect(screen.queryByRole('tooltip')).toBeNull();
  });

  it('ignores a touch tap but not a pen', () => {
    const trigger = renderTooltip();
    hover(trigger, 'touch');
    wait(1000);
    expect(screen.queryByRole('tooltip')).toBeNull();
    hover(trigger, 'pen');
    wait(TOOLTIP_DELAY_MS);
    expect(screen.getByRole('tooltip')).toBeInTheDocument();
  });
});

describe('IconButton', () => {
  it('uses its label as accessible name and as tooltip text, without describing itself twice', () => {
    render(<IconButton label="Rename" icon={<svg />} />);
    const button = screen.getByRole('button', { name: 'Rename' });
    hover(button);
    wait(TOOLTIP_DELAY_MS);
    expect(screen.getByRole('tooltip', { hidden: true })).toHaveTextContent('Rename');
    expect(button).not.toHaveAttribute('aria-describedby');
  });
});
