import { act, render, screen } from '@testing-library/react';
import { toast } from 'sonner';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import ToastStack from './toast_stack';

/** Raises toasts; the toast stack picks them up on its next timer tick. */
function show(raise: () => void) {
  act(() => {
    raise();
    vi.advanceTimersByTime(0);
  });
}

function toastElements() {
  return [...document.querySelectorAll<HTMLElement>('[data-sonner-toast]')];
}

describe('toast stack', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    act(() => {
      toast.dismiss();
      vi.runAllTimers();
    });
    vi.useRealTimers();
  });

  it('stacks in the bottom-right corner with the check and cross icons', () => {
    render(<ToastStack />);
    show(() => {
      toast.success('Saved', { description: 'All three files' });
      toast.error('Upload failed');
    });
    const [error, success] = toastElements();
    expect(success).toHaveAttribute('data-y-position', 'bottom');
    expect(success).toHaveAttribute('data-x-position', 'right');
    expect(success?.querySelector('.toast-icon--success')).not.toBeNull();
    expect(error?.querySelector('.toast-icon--error')).not.toBeNull();
    expect(screen.getByText('All three files')).toBeInTheDocument();
  });

  it('shows at most four at once, the newest in front', () => {
    render(<ToastStack />);
    show(() => {
      for (let index = 1; index <= 6; index++) toast.success(`Toast ${index}`);
    });
    const visible = toastElements().filter((element) => element.dataset.visible === 'true');
    expect(visible).toHaveLength(4);
    expect(visible.map((element) => element.textContent)).toEqual([
      'Toast 6',
      'Toast 5',
      'Toast 4',
      'Toast 3',
    ]);
  });

  it.each([
    [undefined, 4000],
    [1500, 1500],
  ])('a toast given duration %s stays %i ms', (duration, stays) => {
    render(<ToastStack />);
    show(() => toast.success('Copied', duration === undefined ? {} : { duration }));
    act(() => {
      vi.advanceTimersByTime(stays - 50);
    });
    expect(toastElements()[0]).toHaveAttribute('data-removed', 'false');
    act(() => {
      vi.advanceTimersByTime(100);
    });
    expect(toastElements()[0]?.dataset.removed ?? 'true').toBe('true');
  });
});
