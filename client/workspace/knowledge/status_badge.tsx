// Status badges of collections and documents: label, tone, and a pulsing dot while work is in progress.
import { useTranslation } from 'react-i18next';
import { Badge, Tooltip, type BadgeTone } from '../../core/kit';

const SETTLED = { tone: 'neutral', pulse: false } as const;
const LOOKS: Partial<Record<string, { tone: BadgeTone; pulse: boolean }>> = {
  ready: { tone: 'success', pulse: false },
  indexing: { tone: 'accent', pulse: true },
  error: { tone: 'danger', pulse: false },
  queued: { tone: 'neutral', pulse: true },
  parsing: { tone: 'accent', pulse: true },
  embedding: { tone: 'accent', pulse: true },
  skipped: { tone: 'neutral', pulse: false },
};

export function StatusBadge({ status, note }: { status: string; note?: string | null }) {
  const { t } = useTranslation('knowledge');
  const look = LOOKS[status] ?? SETTLED;
  const badge = (
    <span className="kb-status" tabIndex={note ? 0 : undefined}>
      <Badge tone={look.tone} dot pulse={look.pulse}>
        {t(`status.${status}`, { defaultValue: status })}
      </Badge>
    </span>
  );
  return note ? <Tooltip content={note}>{badge}</Tooltip> : badge;
}
