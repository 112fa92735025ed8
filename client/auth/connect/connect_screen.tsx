// The connect screen: choose the workspace server and check that it answers. A demonstration build without a
// stored address checks its built-in server at once (demo mode) and falls back to the address form when the user
// asks for another server or the check fails.
import { CircleCheck } from 'lucide-react';
import { useEffect, useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { demoServerAddress, LOCAL_DEVELOPMENT_ADDRESS } from '../../core/build_params';
import { Button, Input, Spinner } from '../../core/kit';
import { sessionStore } from '../../core/session/session_store';
import { trimServerAddress } from '../../core/session/server_address';
import { AuthCard } from '../card/auth_card';
import { messageText, type AuthMessage } from '../card/auth_message';
import { checkServer, readAddressField, type ServerCheck } from './server_check';
import './connect.css';

/** How long "Core {{version}}" stays in view before the sign-in screen takes over. */
export const CONNECTED_PAUSE_MS = 600;

type CheckState = { kind: 'idle' } | { kind: 'checking' } | ServerCheck;

const demoAddress = trimServerAddress(demoServerAddress);

function initialAddress(): string {
  return sessionStore.getState().url || demoAddress || LOCAL_DEVELOPMENT_ADDRESS;
}

export default function ConnectScreen() {
  const { t } = useTranslation('auth');
  const navigate = useNavigate();
  const [demo, setDemo] = useState(() => demoAddress !== '' && sessionStore.getState().url === '');
  const [address, setAddress] = useState(initialAddress);
  const [check, setCheck] = useState<CheckState>({ kind: 'idle' });

  const settle = (checked: string, outcome: ServerCheck) => {
    if (outcome.kind === 'ok') sessionStore.getState().setUrl(checked);
    else setDemo(false);
    setCheck(outcome);
  };

  useEffect(() => {
    if (!demo) return;
    const cancel = new AbortController();
    checkServer(demoAddress, cancel.signal).then(
      (outcome) => settle(demoAddress, outcome),
      () => undefined,
    );
    return () => cancel.abort();
  }, [demo]);

  const connected = check.kind === 'ok';
  useEffect(() => {
    if (!connected) return;
    const timer = window.setTimeout(() => void navigate('/login', { replace: true }), CONNECTED_PAUSE_MS);
    return () => window.clearTimeout(timer);
  }, [connected, navigate]);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const field = readAddressField(address);
    if ('error' in field) {
      setCheck({ kind: 'failed', message: field.error });
      return;
    }
    setCheck({ kind: 'checking' });
    settle(field.address, await checkServer(field.address));
  };

  const version = connected && (
    <p className="connect-version" role="status">
      <CircleCheck aria-hidden="true" />
      {t('connect.coreVersion', { version: check.version })}
    </p>
  );

  if (demo) {
    return (
      <AuthCard brandMark={false} title={t('connect.demoTitle')} description={t('connect.demoDescription')}>
        {version || (
          <div className="connect-demo" role="status">
            <Spinner size="sm" decorative />
            <span>{t('connect.demoConnecting')}</span>
          </div>
        )}
        <code className="connect-demo__address">{demoAddress}</code>
        <Button variant="ghost" fullWidth onClick={() => setDemo(false)}>
          {t('login.changeServer')}
        </Button>
      </AuthCard>
    );
  }

  const checking = check.kind === 'checking';
  const failure: AuthMessage | null = check.kind === 'failed' ? check.message : null;
  return (
    <AuthCard brandMark={false} title={t('connect.title')} description={t('connect.description')}>
      <form className="auth-form" onSubmit={(event) => void submit(event)} noValidate>
        <Input
          label={t('connect.address')}
          name="server"
          type="url"
          inputMode="url"
          autoComplete="url"
          autoCapitalize="none"
          spellCheck={false}
          autoFocus
          placeholder={t('connect.addressPlaceholder')}
          value={address}
          disabled={checking || connected}
          error={failure && messageText(t, failure)}
          onChange={(event) => {
            setAddress(event.target.value);
            if (check.kind === 'failed') setCheck({ kind: 'idle' });
          }}
        />
        <Button type="submit" variant="primary" fullWidth loading={checking} disabled={connected}>
          {checking ? t('connect.checking') : t('connect.continue')}
        </Button>
        {version}
      </form>
    </AuthCard>
  );
}
