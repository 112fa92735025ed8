// The icon buttons at the end of a table row: they act on their row only, so neither a click nor an Enter on
// them reaches the row and opens its editor.
import type { ReactNode, SyntheticEvent } from 'react';

const keep = (event: SyntheticEvent) => event.stopPropagation();

export function RowActions({ children }: { children: ReactNode }) {
  return (
    // Only stops events from bubbling to the row; the buttons inside are the interactive elements.
    <div className="admin-row-actions" onClick={keep} onKeyDown={keep}>
      {children}
    </div>
  );
}
