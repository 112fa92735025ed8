// One intersection observer per scrolling element and margin, shared by every row in it: a thread of hundreds of
// rows would otherwise run hundreds of observers on each scroll of a streaming answer.
type Listener = (entry: IntersectionObserverEntry) => void;

interface Shared {
  observer: IntersectionObserver;
  listeners: Map<Element, Listener>;
}

const byRoot = new WeakMap<Element, Map<string, Shared>>();

/** Calls `listener` with each change of `target`'s intersection with `root`; the returned function stops it. */
export function observeWithin(
  root: Element,
  margin: string,
  target: Element,
  listener: Listener,
): () => void {
  const byMargin = byRoot.get(root) ?? new Map<string, Shared>();
  byRoot.set(root, byMargin);
  let shared = byMargin.get(margin);
  if (!shared) {
    const listeners = new Map<Element, Listener>();
    const observer = new IntersectionObserver(
      (entries) => entries.forEach((entry) => listeners.get(entry.target)?.(entry)),
      { root, rootMargin: margin },
    );
    shared = { observer, listeners };
    byMargin.set(margin, shared);
  }
  const { observer, listeners } = shared;
  listeners.set(target, listener);
  observer.observe(target);
  return () => {
    observer.unobserve(target);
    listeners.delete(target);
    if (listeners.size === 0) {
      observer.disconnect();
      byMargin.delete(margin);
    }
  };
}
