// The sign-in screen.
import { useTranslation } from 'react-i18next';
import { AuthCard } from '../card/auth_card';

export default function SignInScreen() {
  const { t } = useTranslation('auth');
  return <AuthCard title={t('login.title')} description={t('login.description')} />;
}
