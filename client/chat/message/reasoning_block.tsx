// The model's reasoning above its answer: a pulsing "Thinking…" while it runs, then "Thought for N s", which
// opens to show the reasoning text.
import { ChevronDown } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Disclosure } from './disclosure';

/** Whole seconds, never less than one: a reasoning that happened took at least "1 s". */
export function reasoningSeconds(milliseconds: number): number {
  return Math.max(1, Math.round(milliseconds / 1000));
}

export function ReasoningBlock({
  reasoning,
  reasoningMs,
  pending,
}: {
  reasoning: string;
  reasoningMs: number | undefined;
  pending: boolean;
}) {
  const { t } = useTranslation('chat');
  const [open, setOpen] = useState(false);
  if (pending && reasoningMs === undefined) {
    return (
      <p className="chat-reasoning chat-reasoning--running">
        <span className="chat-reasoning__dot" aria-hidden="true" />
        {t('message.thinking')}
      </p>
    );
  }
  return (
    <div className="chat-reasoning">
      <Disclosure
        expanded={open}
        onToggle={() => setOpen((value) => !value)}
        buttonClassName="chat-reasoning__toggle"
        panelClassName="chat-reasoning__text"
        summary={
          <>
            {t('message.thoughtFor', { seconds: reasoningSeconds(reasoningMs ?? 0) })}
            <ChevronDown size={14} className="chat-reasoning__chevron" aria-hidden />
          </>
        }
      >
        {reasoning}
      </Disclosure>
    </div>
  );
}
