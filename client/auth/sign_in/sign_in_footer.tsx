// Under the sign-in card: the server address in the desktop host (where the user chose it) and "Change server".
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useStore } from 'zustand';
import { isDesktopHost } from '../../core/host/bridge';
import { Button } from '../../core/kit';
import { sessionStore } from '../../core/session/session_store';

export function SignInFooter() {
  const { t } = useTranslation('auth');
  const navigate = useNavigate();
  const url = useStore(sessionStore, (state) => state.url);
  return (
    <>
      {isDesktopHost() && (
        <code className="auth-footer__address" title={url}>
          {url}
        </code>
      )}
      <Button variant="ghost" size="sm" onClick={() => void navigate('/connect')}>
        {t('login.changeServer')}
      </Button>
    </>
  );
}
