// The forced password change screen.
import { useTranslation } from 'react-i18next';
import { Button } from '../../core/kit';
import { sessionStore } from '../../core/session/session_store';
import { AuthCard } from '../card/auth_card';

export default function PasswordChangeScreen() {
  const { t } = useTranslation('auth');
  return (
    <AuthCard
      title={t('password.title')}
      description={t('password.description')}
      footer={
        <Button variant="ghost" onClick={() => sessionStore.getState().logout()}>
          {t('password.signOut')}
        </Button>
      }
    />
  );
}
