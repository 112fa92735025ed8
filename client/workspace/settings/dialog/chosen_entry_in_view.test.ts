import { renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { captureResizes } from '../../../core/testing/resize_observer';
import { sidewaysScrollToShow, useChosenEntryInView } from './chosen_entry_in_view';

describe('sidewaysScrollToShow', () => {
  const row = { left: 0, right: 300 };
  it.each([
    ['well inside the row', { left: 100, right: 180 }, 0],
    ['ending just clear of the fade', { left: 188, right: 268 }, 0],
    ['ending under the fade', { left: 200, right: 280 }, 12],
    ['past the right end', { left: 400, right: 480 }, 212],
    ['cut at the left end', { left: -40, right: 40 }, -72],
    ['at the very start', { left: 0, right: 80 }, 0],
  ])('an entry %s', (_name, entry, expected) => {
    expect(sidewaysScrollToShow(row, entry)).toBe(expected);
  });
});

const resized = captureResizes();

/** A row of sections whose visible width the test changes, with the chosen entry 500 to 580 px along it. */
function sectionRow() {
  const row = document.createElement('nav');
  const chosen = document.createElement('button');
  chosen.setAttribute('aria-current', 'page');
  row.appendChild(chosen);
  let width = 900;
  let scrolled = 0;
  Object.defineProperties(row, {
    scrollWidth: { value: 900 },
    clientWidth: { get: () => width },
    scrollLeft: { get: () => scrolled, set: (value: number) => (scrolled = value) },
  });
  row.getBoundingClientRect = () => DOMRect.fromRect({ x: 0, width, height: 40 });
  chosen.getBoundingClientRect = () => DOMRect.fromRect({ x: 500 - scrolled, width: 80, height: 40 });
  return { row, resize: (next: number) => (width = next), scrolled: () => scrolled };
}

describe('useChosenEntryInView', () => {
  it('scrolls nothing while the whole row fits, and brings the entry out of the fade once the row narrows', () => {
    const { row, resize, scrolled } = sectionRow();
    renderHook(() => useChosenEntryInView({ current: row }, 'appearance'));
    expect(scrolled()).toBe(0);
    resize(390);
    resized();
    expect(scrolled()).toBe(580 - 390 + 32);
    resize(900);
    resized();
    expect(scrolled()).toBe(580 - 390 + 32);
  });
});
