// Runs a callback at most once per animation frame however often it is asked for (scroll, resize).
import { useEffect, useMemo, useRef } from 'react';

export function useFrameThrottle(callback: () => void): () => void {
  const latest = useRef(callback);
  const frame = useRef<number | null>(null);
  useEffect(() => {
    latest.current = callback;
  });
  useEffect(
    () => () => {
      if (frame.current !== null) cancelAnimationFrame(frame.current);
    },
    [],
  );
  return useMemo(
    () => () => {
      if (frame.current !== null) return;
      frame.current = requestAnimationFrame(() => {
        frame.current = null;
        latest.current();
      });
    },
    [],
  );
}
