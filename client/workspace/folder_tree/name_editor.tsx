// The inline folder-name field: focused when it appears, Enter submits, Escape cancels, and losing focus cancels
// unless a save is running. Its keys and clicks stay inside it, so the row around it does not react.
import { useEffect, useRef } from 'react';

export interface NameEditorProps {
  value: string;
  placeholder?: string;
  label?: string;
  onChange: (value: string) => void;
  onSubmit: () => void;
  onCancel: () => void;
  busy: boolean;
}

export function NameEditor({
  value,
  placeholder,
  label,
  onChange,
  onSubmit,
  onCancel,
  busy,
}: NameEditorProps) {
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => input.current?.focus(), []);
  return (
    <input
      ref={input}
      className="folder-tree__editor"
      value={value}
      placeholder={placeholder}
      aria-label={label || placeholder || 'Name'}
      disabled={busy}
      onChange={(event) => onChange(event.target.value)}
      onClick={(event) => event.stopPropagation()}
      onKeyDown={(event) => {
        event.stopPropagation();
        if (event.key === 'Enter') {
          event.preventDefault();
          onSubmit();
        } else if (event.key === 'Escape') {
          event.preventDefault();
          onCancel();
        }
      }}
      onBlur={() => {
        if (!busy) onCancel();
      }}
    />
  );
}
