// One audit entry in full: who, what, when, and its details as the server recorded them.
import { useTranslation } from 'react-i18next';
import { Sheet } from '../../core/kit/dialog/dialog';
import type { AuditEntry } from '../api/usage_audit';
import { formatAuditTime } from './audit_filters';

export interface EntrySheetProps {
  /** Kept after closing, so the sheet slides out with its content. */
  entry: AuditEntry | null;
  open: boolean;
  onClose: () => void;
}

export function EntrySheet({ entry, open, onClose }: EntrySheetProps) {
  const { t } = useTranslation('admin');
  const lines: [string, string][] = entry
    ? [
        [t('audit.detail.user'), entry.user?.username ?? t('audit.systemUser')],
        [t('audit.detail.kind'), entry.kind],
        [t('audit.detail.summary'), entry.summary],
        [t('audit.detail.id'), entry.id],
      ]
    : [];
  return (
    <Sheet
      open={open && entry !== null}
      onClose={onClose}
      title={entry?.kind || t('audit.detail.title')}
      description={entry ? formatAuditTime(entry.ts) : undefined}
      size="lg"
    >
      {entry && (
        <div className="admin-audit__entry">
          <dl className="admin-audit__lines">
            {lines.map(([name, value]) => (
              <div key={name} className="admin-audit__line">
                <dt>{name}</dt>
                <dd>{value}</dd>
              </div>
            ))}
          </dl>
          <h3 className="admin-section-title">{t('audit.detail.details')}</h3>
          <pre className="admin-audit__details" tabIndex={0}>
            {JSON.stringify(entry.details ?? null, null, 2)}
          </pre>
        </div>
      )}
    </Sheet>
  );
}
