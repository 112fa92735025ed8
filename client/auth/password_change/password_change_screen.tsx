// The forced password change: the guards keep a user whose password must change here until it has changed.
import { useQueryClient } from '@tanstack/react-query';
import { useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Navigate, useNavigate } from 'react-router';
import { useStore } from 'zustand';
import { errorText } from '../../core/api/errors';
import { Button, Input } from '../../core/kit';
import { currentUserKeys } from '../../core/session/current_user_queries';
import { sessionStore } from '../../core/session/session_store';
import { changePassword } from '../auth_queries';
import { AuthCard } from '../card/auth_card';
import { messageText, type AuthMessage } from '../card/auth_message';
import { MINIMUM_PASSWORD_LENGTH, passwordChangeProblem } from './password_rules';

export default function PasswordChangeScreen() {
  const { t } = useTranslation('auth');
  const navigate = useNavigate();
  const queryClient = useQueryClient();
  const mustChange = useStore(sessionStore, (state) => state.mustChangePassword);
  const [current, setCurrent] = useState('');
  const [next, setNext] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const [problem, setProblem] = useState<AuthMessage | null>(null);
  const [saving, setSaving] = useState(false);

  if (!mustChange && !saving) return <Navigate to="/" replace />;

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const found = passwordChangeProblem({ current, next, confirmation });
    setProblem(found);
    if (found) return;
    setSaving(true);
    try {
      await changePassword(current, next);
      // The cached user still says a change is due; were it handed to the session again, the guards would send
      // the user straight back here.
      queryClient.removeQueries({ queryKey: currentUserKeys.all });
      sessionStore.getState().setMustChangePassword(false);
      void navigate('/', { replace: true });
    } catch (error) {
      setProblem({ text: errorText(error) });
      setSaving(false);
    }
  };

  return (
    <AuthCard
      title={t('password.title')}
      description={t('password.description')}
      footer={
        <Button variant="ghost" size="sm" onClick={() => sessionStore.getState().logout()}>
          {t('password.signOut')}
        </Button>
      }
    >
      <form className="auth-form" onSubmit={(event) => void submit(event)} noValidate>
        <Input
          label={t('password.current')}
          type="password"
          autoComplete="current-password"
          autoFocus
          value={current}
          disabled={saving}
          onChange={(event) => setCurrent(event.target.value)}
        />
        <Input
          label={t('password.new')}
          type="password"
          autoComplete="new-password"
          hint={t('password.rule', { min: MINIMUM_PASSWORD_LENGTH })}
          value={next}
          disabled={saving}
          onChange={(event) => setNext(event.target.value)}
        />
        <Input
          label={t('password.confirm')}
          type="password"
          autoComplete="new-password"
          value={confirmation}
          disabled={saving}
          error={problem && messageText(t, problem)}
          onChange={(event) => setConfirmation(event.target.value)}
        />
        <Button type="submit" variant="primary" fullWidth loading={saving}>
          {saving ? t('password.submitting') : t('password.submit')}
        </Button>
      </form>
    </AuthCard>
  );
}
