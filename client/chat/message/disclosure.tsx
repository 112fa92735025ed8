// A header button that opens and closes the panel under it, tied to it for assistive technology; the panel is
// drawn only while open, so a long closed thread keeps its reasoning and tool details out of the page.
import { useId, type ReactNode } from 'react';

export interface DisclosureProps {
  expanded: boolean;
  onToggle: () => void;
  buttonClassName: string;
  panelClassName?: string;
  summary: ReactNode;
  children: ReactNode;
}

export function Disclosure({
  expanded,
  onToggle,
  buttonClassName,
  panelClassName,
  summary,
  children,
}: DisclosureProps) {
  const panelId = useId();
  return (
    <>
      <button
        type="button"
        className={buttonClassName}
        aria-expanded={expanded}
        aria-controls={panelId}
        onClick={onToggle}
      >
        {summary}
      </button>
      {expanded && (
        <div id={panelId} className={panelClassName}>
          {children}
        </div>
      )}
    </>
  );
}
