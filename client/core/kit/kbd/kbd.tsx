// A key cap for keyboard hints, such as the shortcut beside a menu entry.
import type { ReactNode } from 'react';
import './kbd.css';

export function Kbd({ children }: { children: ReactNode }) {
  return <kbd className="kit-kbd">{children}</kbd>;
}
