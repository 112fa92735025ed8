// Keeps a long thread light: a row far from the viewport is drawn as an empty box of its last measured height,
// and drawn in full again as it comes near. The row's element, with its id, always stays, so scrolling to a
// message by id and the sentinel after the last row keep working.
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { observeWithin } from './shared_observer';

/** How far beyond the visible area rows are still drawn in full. */
const NEAR_MARGIN = '1200px 0px';
/** The height assumed for a row never drawn yet. */
const ESTIMATED_ROW_HEIGHT = 96;

export interface LazyRowProps {
  id: string;
  /** The scrolling element the rows sit in. */
  root: HTMLElement | null;
  /** Always drawn in full (the newest rows, a streaming answer). */
  pinned: boolean;
  children: ReactNode;
}

export function LazyRow({ id, root, pinned, children }: LazyRowProps) {
  const element = useRef<HTMLDivElement>(null);
  const canObserve = typeof IntersectionObserver !== 'undefined';
  const [view, setView] = useState({ near: !canObserve, height: ESTIMATED_ROW_HEIGHT });

  useEffect(() => {
    const node = element.current;
    if (!node || !root || !canObserve) return;
    return observeWithin(root, NEAR_MARGIN, node, (entry) => {
      // Leaving the area, the row is still drawn in full, so this is its real height.
      const measured = entry.boundingClientRect.height;
      setView((last) => ({
        near: entry.isIntersecting,
        height: !entry.isIntersecting && measured > 0 ? measured : last.height,
      }));
    });
  }, [root, canObserve]);

  const full = pinned || view.near;
  return (
    <div
      ref={element}
      id={`message-${id}`}
      className="chat-row"
      style={full ? undefined : { height: view.height }}
    >
      {full ? children : null}
    </div>
  );
}
