// The hash chain's check: run on request, its outcome kept only while the page is shown.
import { ShieldCheck } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '../../core/kit';
import { Card, CardHeader } from '../../core/kit/card/card';
import { integrityLine, type Verification } from './integrity';

export interface IntegrityCardProps {
  verification: Verification;
  verifying: boolean;
  onVerify: () => void;
}

export function IntegrityCard({ verification, verifying, onVerify }: IntegrityCardProps) {
  const { t } = useTranslation('admin');
  const line = integrityLine(verification);
  const lastHash =
    verification.state === 'done' && verification.result.ok ? verification.result.last_hash : null;
  return (
    <Card className="admin-audit__card">
      <CardHeader
        title={t('audit.integrity.title')}
        description={t('audit.integrity.description')}
        actions={
          <Button leadingIcon={<ShieldCheck size={16} />} loading={verifying} onClick={onVerify}>
            {t('audit.integrity.verify')}
          </Button>
        }
      />
      <div className="admin-audit__integrity" aria-live="polite">
        <p className="admin-audit__verdict" data-tone={line.tone}>
          {t(line.key, line.values)}
        </p>
        {lastHash && (
          <p className="admin-audit__hash">
            <span className="admin-muted">{t('audit.integrity.lastHash')}</span>{' '}
            <code className="admin-mono">{lastHash}</code>
          </p>
        )}
      </div>
    </Card>
  );
}
