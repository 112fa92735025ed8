// The connect screen: choose the workspace server and check that it answers.
import { useTranslation } from 'react-i18next';
import { AuthCard } from '../card/auth_card';

export default function ConnectScreen() {
  const { t } = useTranslation('auth');
  return <AuthCard brandMark={false} title={t('connect.title')} description={t('connect.description')} />;
}
