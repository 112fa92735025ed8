// The open folders of a tree, kept on the device per scope as a JSON array of strings. The stored value arrives
// asynchronously; until then the set is empty.
import { useCallback, useEffect, useState } from 'react';
import { persistentStorage } from '../../core/persist/persistent_storage';

export const EXPANDED_KEY_PREFIX = 'veyrak-tree.';

/** The strings of a stored array; anything else, or text that does not parse, is the empty set. */
export function parseExpanded(text: string | null): Set<string> {
  try {
    const value: unknown = JSON.parse(text ?? '');
    if (!Array.isArray(value)) return new Set();
    return new Set(value.filter((entry): entry is string => typeof entry === 'string'));
  } catch {
    return new Set();
  }
}

export interface ExpandedSet {
  expanded: ReadonlySet<string>;
  toggle: (key: string) => void;
  expand: (key: string) => void;
}

/** Without a scope the set stays empty and nothing is stored. */
export function useExpandedSet(scope: string | undefined): ExpandedSet {
  const [state, setState] = useState<{ scope: string | undefined; set: ReadonlySet<string> }>({
    scope,
    set: new Set(),
  });
  // A new scope starts empty until its own stored value arrives.
  const current = state.scope === scope ? state.set : new Set<string>();
  if (state.scope !== scope) setState({ scope, set: current });

  useEffect(() => {
    if (!scope) return;
    let live = true;
    void persistentStorage.getItem(EXPANDED_KEY_PREFIX + scope).then((text) => {
      if (!live) return;
      const stored = parseExpanded(text);
      // Changes made before the stored value arrived are kept on top of it.
      setState((previous) =>
        previous.scope === scope ? { scope, set: new Set([...stored, ...previous.set]) } : previous,
      );
    });
    return () => {
      live = false;
    };
  }, [scope]);

  const change = useCallback(
    (key: string, mode: 'toggle' | 'expand') => {
      if (!scope) return;
      setState((previous) => {
        const next = new Set(previous.scope === scope ? previous.set : []);
        if (mode === 'toggle' && next.has(key)) next.delete(key);
        else if (next.has(key)) return previous;
        else next.add(key);
        void persistentStorage.setItem(EXPANDED_KEY_PREFIX + scope, JSON.stringify([...next]));
        return { scope, set: next };
      });
    },
    [scope],
  );
  return {
    expanded: current,
    toggle: useCallback((key: string) => change(key, 'toggle'), [change]),
    expand: useCallback((key: string) => change(key, 'expand'), [change]),
  };
}
