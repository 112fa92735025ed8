// When a row shows its actions. With a mouse, hovering or focusing the row shows them (done in styles); on a
// touch device, which cannot hover, a tap on the row outside its buttons and links toggles them and a tap
// anywhere outside the row hides them.
import { useEffect, useState, type MouseEvent } from 'react';
import { useTouchDevice } from '../../core/media/media_query';

export function useRowActions() {
  const touch = useTouchDevice();
  const [row, setRow] = useState<HTMLElement | null>(null);
  const [shown, setShown] = useState(false);

  useEffect(() => {
    if (!touch || !shown) return;
    const hideOutside = (event: PointerEvent) => {
      if (!row?.contains(event.target as Node)) setShown(false);
    };
    document.addEventListener('pointerdown', hideOutside);
    return () => document.removeEventListener('pointerdown', hideOutside);
  }, [touch, shown, row]);

  const onClick = (event: MouseEvent<HTMLElement>) => {
    if (!touch) return;
    if ((event.target as Element).closest('button, a, input, textarea, [role="button"]')) return;
    setShown((value) => !value);
  };

  return { attach: setRow, onClick, shown: touch && shown };
}
