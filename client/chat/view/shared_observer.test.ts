import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { observeWithin } from './shared_observer';

/** A stand-in for the browser's observer that records what it watches and lets the test report entries. */
class FakeObserver {
  static made: FakeObserver[] = [];
  readonly watched = new Set<Element>();
  disconnected = false;
  constructor(
    readonly report: (entries: IntersectionObserverEntry[]) => void,
    readonly options: IntersectionObserverInit,
  ) {
    FakeObserver.made.push(this);
  }
  observe(target: Element) {
    this.watched.add(target);
  }
  unobserve(target: Element) {
    this.watched.delete(target);
  }
  disconnect() {
    this.disconnected = true;
    this.watched.clear();
  }
  send(target: Element, isIntersecting: boolean) {
    this.report([{ target, isIntersecting } as IntersectionObserverEntry]);
  }
}

const element = () => document.createElement('div');

beforeEach(() => {
  FakeObserver.made = [];
  vi.stubGlobal('IntersectionObserver', FakeObserver);
});
afterEach(() => vi.unstubAllGlobals());

describe('observeWithin', () => {
  it('shares one observer per root and margin and hands each entry to its own target', () => {
    const root = element();
    const [first, second] = [element(), element()];
    const seen: string[] = [];
    observeWithin(root, '10px', first, (entry) => seen.push(`first ${entry.isIntersecting}`));
    observeWithin(root, '10px', second, (entry) => seen.push(`second ${entry.isIntersecting}`));
    expect(FakeObserver.made).toHaveLength(1);
    const [observer] = FakeObserver.made;
    expect(observer!.options).toEqual({ root, rootMargin: '10px' });
    observer!.send(second, true);
    observer!.send(first, false);
    expect(seen).toEqual(['second true', 'first false']);
  });

  it.each([
    ['another margin', (root: Element) => [root, '20px'] as const],
    ['another root', () => [element(), '10px'] as const],
  ])('%s gets an observer of its own', (_case, other) => {
    const root = element();
    observeWithin(root, '10px', element(), () => undefined);
    const [otherRoot, otherMargin] = other(root);
    observeWithin(otherRoot, otherMargin, element(), () => undefined);
    expect(FakeObserver.made).toHaveLength(2);
  });

  it('stops only the target that leaves, and the last one to leave ends the observer', () => {
    const root = element();
    const [first, second] = [element(), element()];
    const heard = vi.fn();
    const stopFirst = observeWithin(root, '10px', first, heard);
    const stopSecond = observeWithin(root, '10px', second, () => undefined);
    const [observer] = FakeObserver.made;
    stopFirst();
    observer!.send(first, true);
    expect(heard).not.toHaveBeenCalled();
    expect([...observer!.watched]).toEqual([second]);
    expect(observer!.disconnected).toBe(false);
    stopSecond();
    expect(observer!.disconnected).toBe(true);
    // A row that comes back after every other row left is watched by a fresh observer.
    observeWithin(root, '10px', first, heard);
    expect(FakeObserver.made).toHaveLength(2);
    FakeObserver.made[1]!.send(first, true);
    expect(heard).toHaveBeenCalledTimes(1);
  });
});
