// The line that stands for the messages compaction folded away; opening it shows the summary that replaced
// them and the folded messages themselves.
import { ChevronDown } from 'lucide-react';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Disclosure } from '../message/disclosure';

export interface CompactedDividerProps {
  count: number;
  summary: string | undefined;
  open: boolean;
  onToggle: () => void;
  children: ReactNode;
}

export function CompactedDivider({ count, summary, open, onToggle, children }: CompactedDividerProps) {
  const { t } = useTranslation('chat');
  return (
    <section className="chat-compacted">
      <Disclosure
        expanded={open}
        onToggle={onToggle}
        buttonClassName="chat-compacted__toggle text-meta"
        panelClassName="chat-compacted__panel"
        summary={
          <>
            <span className="chat-compacted__line" aria-hidden="true" />
            <span>{t('compaction.divider', { count })}</span>
            <ChevronDown size={14} aria-hidden="true" className="chat-compacted__chevron" />
            <span className="chat-compacted__line" aria-hidden="true" />
          </>
        }
      >
        <div className="chat-compacted__summary">
          <p className="chat-compacted__summary-title text-meta">{t('compaction.summaryTitle')}</p>
          <p className="chat-compacted__summary-text">{summary}</p>
        </div>
        {children}
      </Disclosure>
    </section>
  );
}
