// jsdom has no layout, so nothing is ever resized: tests stand in a ResizeObserver and say when a resize happens.
import { afterEach, beforeEach, vi } from 'vitest';

let lastCallback: () => void = () => {};

class CapturingResizeObserver {
  constructor(callback: () => void) {
    lastCallback = callback;
  }
  observe() {}
  disconnect() {}
}

/** Installs the stand-in for each test of the file; the returned function reports a resize to the last observer. */
export function captureResizes(): () => void {
  beforeEach(() => vi.stubGlobal('ResizeObserver', CapturingResizeObserver));
  afterEach(() => vi.unstubAllGlobals());
  return () => lastCallback();
}
