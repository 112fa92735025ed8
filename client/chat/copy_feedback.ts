// Every copy action of the chat: copies, then shows "Copied" for a moment when it worked. A failed copy
// changes nothing and reports nothing.
import { useCallback, useEffect, useRef, useState } from 'react';
import { copyText } from '../core/copy_text';

export const COPIED_MS = 1400;

export function useCopyFeedback(): { copied: boolean; copy: (text: string) => Promise<void> } {
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );
  const copy = useCallback(async (text: string) => {
    if (!(await copyText(text))) return;
    if (timer.current !== null) clearTimeout(timer.current);
    setCopied(true);
    timer.current = setTimeout(() => {
      timer.current = null;
      setCopied(false);
    }, COPIED_MS);
  }, []);
  return { copied, copy };
}
