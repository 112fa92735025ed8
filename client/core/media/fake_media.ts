// A controllable window.matchMedia for unit tests: set which queries match and announce changes.

export interface FakeMedia {
  /** Sets a query's result and notifies its listeners when the result changed. */
  set(query: string, matches: boolean): void;
  restore(): void;
}

export function installFakeMedia(initial: Record<string, boolean> = {}): FakeMedia {
  const results = new Map(Object.entries(initial));
  const listeners = new Map<string, Set<() => void>>();
  const original = Object.getOwnPropertyDescriptor(window, 'matchMedia');
  window.matchMedia = (query: string) =>
    ({
      media: query,
      get matches() {
        return results.get(query) ?? false;
      },
      addEventListener: (_type: string, listener: () => void) => {
        if (!listeners.has(query)) listeners.set(query, new Set());
        listeners.get(query)?.add(listener);
      },
      removeEventListener: (_type: string, listener: () => void) => listeners.get(query)?.delete(listener),
    }) as unknown as MediaQueryList;
  return {
    set(query, matches) {
      if ((results.get(query) ?? false) === matches) return;
      results.set(query, matches);
      for (const listener of listeners.get(query) ?? []) listener();
    },
    restore() {
      if (original) Object.defineProperty(window, 'matchMedia', original);
      else delete (window as { matchMedia?: unknown }).matchMedia;
    },
  };
}
