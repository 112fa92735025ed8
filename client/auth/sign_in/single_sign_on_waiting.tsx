// What replaces the sign-in choices while the browser finishes single sign-on.
import { useTranslation } from 'react-i18next';
import { Button, Spinner } from '../../core/kit';

export function SingleSignOnWaiting({
  providerName,
  onCancel,
}: {
  providerName: string;
  onCancel: () => void;
}) {
  const { t } = useTranslation('auth');
  return (
    <div className="auth-waiting" role="status">
      <div className="auth-waiting__line">
        <Spinner size="sm" decorative />
        <span>{t('login.sso.waiting')}</span>
      </div>
      <p className="auth-waiting__hint">{t('login.sso.waitingHint', { name: providerName })}</p>
      <Button variant="ghost" fullWidth onClick={onCancel}>
        {t('login.sso.cancel')}
      </Button>
    </div>
  );
}
