// The model's reasoning above its answer: a pulsing "Thinking…" while it runs, then "Thought for N s", which
// opens to show the reasoning text.
import { ChevronDown } from 'lucide-react';
import { useId, useState } from 'react';
import { useTranslation } from 'react-i18next';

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
  const panelId = useId();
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
      <button
        type="button"
        className="chat-reasoning__toggle"
        aria-expanded={open}
        aria-controls={panelId}
        onClick={() => setOpen((value) => !value)}
      >
        {t('message.thoughtFor', { seconds: reasoningSeconds(reasoningMs ?? 0) })}
        <ChevronDown size={14} className="chat-reasoning__chevron" aria-hidden />
      </button>
      {open && (
        <div id={panelId} className="chat-reasoning__text">
          {reasoning}
        </div>
      )}
    </div>
  );
}
