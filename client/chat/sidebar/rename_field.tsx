// The inline title editor of a conversation row: Enter or leaving the field commits, Escape cancels.
import { useRef } from 'react';

/** Enter or leaving the field commits the typed text; Escape gives null, so nothing is sent. */
export function RenameField({
  current,
  label,
  onDone,
  className = 'sidebar-row__rename text-ui',
}: {
  current: string;
  label: string;
  className?: string;
  onDone: (typed: string | null) => void;
}) {
  const settled = useRef(false);
  const finish = (typed: string | null) => {
    if (settled.current) return;
    settled.current = true;
    onDone(typed);
  };
  return (
    <input
      className={className}
      aria-label={label}
      defaultValue={current}
      autoFocus
      onFocus={(event) => event.currentTarget.select()}
      onBlur={(event) => finish(event.currentTarget.value)}
      onKeyDown={(event) => {
        if (event.key === 'Enter' && !event.nativeEvent.isComposing) {
          event.preventDefault();
          finish(event.currentTarget.value);
        } else if (event.key === 'Escape') {
          event.preventDefault();
          event.stopPropagation();
          finish(null);
        }
      }}
    />
  );
}
