// The write-only collector token: the record only says whether one is stored, so the control offers to keep
// it, replace it with a typed value or remove it, and never shows a value.
import { useTranslation } from 'react-i18next';
import { Badge, Button, Input } from '../../core/kit';
import { KEEP_TOKEN, type TokenControl } from './delivery';

export interface HecTokenControlProps {
  stored: boolean;
  control: TokenControl;
  onChange: (control: TokenControl) => void;
}

export function HecTokenControl({ stored, control, onChange }: HecTokenControlProps) {
  const { t } = useTranslation('admin');
  const label = t('audit.sinks.hecToken');
  const cancel = (
    <Button size="sm" variant="ghost" onClick={() => onChange(KEEP_TOKEN)}>
      {t('common.cancel')}
    </Button>
  );
  return (
    <div className="admin-audit__token" role="group" aria-label={label}>
      <span className="admin-audit__token-label">{label}</span>
      <div className="admin-audit__token-row">
        {control.state === 'keep' && (
          <>
            {stored ? (
              <Badge tone="success">{t('common.stored')}</Badge>
            ) : (
              <Badge>{t('common.notSet')}</Badge>
            )}
            <Button size="sm" onClick={() => onChange({ state: 'set', value: '' })}>
              {t('common.change')}
            </Button>
            {stored && (
              <Button size="sm" variant="ghost" onClick={() => onChange({ state: 'clear' })}>
                {t('common.clear')}
              </Button>
            )}
          </>
        )}
        {control.state === 'set' && (
          <>
            <Input
              type="password"
              aria-label={label}
              autoComplete="new-password"
              autoFocus
              value={control.value}
              onChange={(event) => onChange({ state: 'set', value: event.target.value })}
            />
            {cancel}
          </>
        )}
        {control.state === 'clear' && (
          <>
            <Badge tone="warning">{t('common.notSet')}</Badge>
            {cancel}
          </>
        )}
      </div>
    </div>
  );
}
