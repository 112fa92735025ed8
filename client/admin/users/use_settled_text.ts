// Text that settles: the value given, trimmed, once it has stayed the same for `delay` milliseconds. Each
// change restarts the wait, so what was typed and cleared again in between is never seen.
import { useEffect, useState } from 'react';

export function useSettledText(text: string, delay: number): string {
  const [settled, setSettled] = useState(text.trim());
  useEffect(() => {
    const timer = setTimeout(() => setSettled(text.trim()), delay);
    return () => clearTimeout(timer);
  }, [text, delay]);
  return settled;
}
