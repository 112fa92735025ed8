// The sign-in screen: the server's sign-in methods, the alert line (lockout countdown, the last alert, the idle
// sign-out), one button per single-sign-on provider, the password form or "Administrator sign-in", and the
// footer with the server address (in the desktop host) and "Change server".
import { useQuery } from '@tanstack/react-query';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useStore } from 'zustand';
import { Button } from '../../core/kit';
import { sessionStore } from '../../core/session/session_store';
import type { User } from '../../core/session/user';
import { FALLBACK_SIGN_IN_METHODS, signIn, signInMethodsQuery } from '../auth_queries';
import { AuthCard } from '../card/auth_card';
import { messageText, type AuthMessage } from '../card/auth_message';
import { formatLockoutTime, useLockout } from './lockout';
import { PasswordForm } from './password_form';
import { SignInFooter } from './sign_in_footer';
import { readSignInFailure } from './sign_in_failure';
import { useSingleSignOn } from './single_sign_on';
import { SingleSignOnWaiting } from './single_sign_on_waiting';
import './sign_in.css';

export default function SignInScreen() {
  const { t } = useTranslation('auth');
  const navigate = useNavigate();
  const methods = useQuery(signInMethodsQuery()).data ?? FALLBACK_SIGN_IN_METHODS;
  const signedOutIdle = useStore(sessionStore, (state) => state.signedOutReason === 'idle');
  const [alert, setAlert] = useState<AuthMessage | null>(null);
  const [fieldError, setFieldError] = useState<AuthMessage | null>(null);
  const [submitting, setSubmitting] = useState(false);
  const [adminSignIn, setAdminSignIn] = useState(false);
  const lockout = useLockout();

  const enter = (token: string, user: User, mustChangePassword = false) => {
    sessionStore.getState().login(token, user, { mustChangePassword });
    void navigate('/', { replace: true });
  };
  const singleSignOn = useSingleSignOn({
    onAlert: setAlert,
    onSignedIn: (token, user) => enter(token, user),
  });

  const submitPassword = async (username: string, password: string) => {
    setFieldError(null);
    if (lockout.remainingMs !== null) return;
    if (username.trim() === '' || password === '') {
      setFieldError({ key: 'login.error.missing' });
      return;
    }
    setAlert(null);
    sessionStore.getState().clearSignedOutReason();
    setSubmitting(true);
    try {
      const answer = await signIn(username.trim(), password);
      enter(answer.access_token, answer.user, answer.must_change_password === true);
    } catch (error) {
      const failure = readSignInFailure(error, methods.local, Date.now());
      if (failure.kind === 'locked') lockout.lockUntil(failure.until);
      else if (failure.kind === 'alert') setAlert(failure.message);
      else setFieldError(failure.message);
    } finally {
      setSubmitting(false);
    }
  };

  const startSingleSignOn = (provider: { id: string; name: string }) => {
    setFieldError(null);
    setAlert(null);
    void singleSignOn.start(provider);
  };

  const phase = singleSignOn.phase;
  const showForm = methods.local || adminSignIn;
  const alertText =
    lockout.remainingMs !== null
      ? t('login.error.locked', { time: formatLockoutTime(lockout.remainingMs) })
      : alert
        ? messageText(t, alert)
        : signedOutIdle
          ? t('login.signedOutIdle')
          : null;

  return (
    <AuthCard
      title={t('login.title')}
      description={methods.ldap && showForm ? t('login.ldapHint') : t('login.description')}
      footer={<SignInFooter />}
    >
      {alertText && (
        <p className="auth-alert" role="alert">
          {alertText}
        </p>
      )}
      {phase.kind === 'waiting' ? (
        <SingleSignOnWaiting providerName={phase.provider.name} onCancel={singleSignOn.cancel} />
      ) : (
        <>
          {methods.oidc.length > 0 && (
            <div className="auth-providers">
              {methods.oidc.map((provider) => (
                <Button
                  key={provider.id}
                  variant={methods.local ? 'secondary' : 'primary'}
                  fullWidth
                  loading={phase.kind === 'starting' && phase.provider.id === provider.id}
                  disabled={phase.kind === 'starting' || submitting}
                  onClick={() => startSingleSignOn(provider)}
                >
                  {t('login.sso.button', { name: provider.name })}
                </Button>
              ))}
            </div>
          )}
          {methods.oidc.length > 0 && showForm && (
            <div className="auth-divider" role="separator">
              <span>{t('login.or')}</span>
            </div>
          )}
          {showForm ? (
            <PasswordForm
              fieldsDisabled={submitting || phase.kind === 'starting' || lockout.remainingMs !== null}
              lockedOut={lockout.remainingMs !== null}
              submitting={submitting}
              error={fieldError && messageText(t, fieldError)}
              onSubmit={(username, password) => void submitPassword(username, password)}
            />
          ) : (
            <Button variant="ghost" fullWidth onClick={() => setAdminSignIn(true)}>
              {t('login.adminSignIn')}
            </Button>
          )}
        </>
      )}
    </AuthCard>
  );
}
