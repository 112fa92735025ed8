import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge } from '../../core/host/fake_bridge';
import { initCatalogues } from '../../core/i18n/i18n';
import { motionPreferenceStore } from '../../core/motion/reduced_motion';
import { Splash } from './splash';
import { claimSplash, SPLASH_SEEN_KEY } from './splash_rules';

function failingStorage(failOn: 'get' | 'set' | 'access'): () => Storage {
  const fail = () => {
    throw new DOMException('denied', 'SecurityError');
  };
  if (failOn === 'access') return fail;
  return () =>
    ({
      getItem: failOn === 'get' ? fail : () => null,
      setItem: failOn === 'set' ? fail : () => undefined,
    }) as unknown as Storage;
}

describe('splash rules', () => {
  it.each([
    ['first load of a tab session', null, true, '1'],
    ['already seen', '1', false, '1'],
    ['another stored value', 'yes', true, '1'],
    ['an empty stored value', '', true, '1'],
  ])('%s shows: %s', (_name, stored, shown, after) => {
    if (stored !== null) sessionStorage.setItem(SPLASH_SEEN_KEY, stored);
    expect(claimSplash(false, () => sessionStorage)).toBe(shown);
    expect(sessionStorage.getItem(SPLASH_SEEN_KEY)).toBe(after);
  });

  it('shows once per tab session', () => {
    expect(claimSplash(false, () => sessionStorage)).toBe(true);
    expect(claimSplash(false, () => sessionStorage)).toBe(false);
  });

  it.each(['access', 'get', 'set'] as const)(
    'storage failing on %s shows the splash every time',
    (failOn) => {
      expect(claimSplash(false, failingStorage(failOn))).toBe(true);
      expect(claimSplash(false, failingStorage(failOn))).toBe(true);
    },
  );

  it('never shows in the desktop host and stores nothing', () => {
    expect(claimSplash(true, () => sessionStorage)).toBe(false);
    expect(sessionStorage.getItem(SPLASH_SEEN_KEY)).toBeNull();
  });
});

describe('splash', () => {
  beforeAll(() => initCatalogues());
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.useRealTimers();
    motionPreferenceStore.setState({ userReducedMotion: false });
  });

  it('shows the tagline and leaves after 2.2 s', () => {
    render(<Splash />);
    expect(screen.getByText('On-premise AI workspace')).toBeInTheDocument();
    act(() => {
      vi.advanceTimersByTime(2199);
    });
    expect(screen.queryByTestId('splash')).toBeInTheDocument();
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(screen.queryByTestId('splash')).not.toBeInTheDocument();
  });

  it('leaves after 0.5 s under reduced motion', () => {
    motionPreferenceStore.getState().setUserReducedMotion(true);
    render(<Splash />);
    act(() => {
      vi.advanceTimersByTime(499);
    });
    expect(screen.queryByTestId('splash')).toBeInTheDocument();
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(screen.queryByTestId('splash')).not.toBeInTheDocument();
  });

  it.each([
    ['any key press', () => fireEvent.keyDown(window, { key: 'a' })],
    ['a pointer press on it', () => fireEvent.pointerDown(screen.getByTestId('splash'))],
  ])('leaves at once on %s', (_name, dismiss) => {
    render(<Splash />);
    act(() => {
      dismiss();
    });
    expect(screen.queryByTestId('splash')).not.toBeInTheDocument();
  });

  it('is not shown again in the same tab session, nor ever in the desktop host', () => {
    const { unmount } = render(<Splash />);
    unmount();
    render(<Splash />);
    expect(screen.queryByTestId('splash')).not.toBeInTheDocument();
    sessionStorage.clear();
    installFakeBridge();
    render(<Splash />);
    expect(screen.queryByTestId('splash')).not.toBeInTheDocument();
  });

  it('is shown when the session storage cannot be used', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    const { unmount } = render(<Splash />);
    expect(screen.getByTestId('splash')).toBeInTheDocument();
    unmount();
    render(<Splash />);
    expect(screen.getByTestId('splash')).toBeInTheDocument();
  });
});
