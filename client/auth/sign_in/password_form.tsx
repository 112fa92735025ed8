// The password form of the sign-in screen: username (focused), password with the field's error line, and the
// submit button, which shows a spinner while the request runs.
import { useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Input } from '../../core/kit';

export interface PasswordFormProps {
  /** The fields take no input while a sign-in or a single-sign-on start runs, or while the lockout lasts. */
  fieldsDisabled: boolean;
  lockedOut: boolean;
  submitting: boolean;
  error: string | null;
  onSubmit: (username: string, password: string) => void;
}

export function PasswordForm({ fieldsDisabled, lockedOut, submitting, error, onSubmit }: PasswordFormProps) {
  const { t } = useTranslation('auth');
  const [username, setUsername] = useState('');
  const [password, setPassword] = useState('');
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit(username, password);
  };
  return (
    <form className="auth-form" onSubmit={submit} noValidate>
      <Input
        label={t('login.username')}
        name="username"
        autoComplete="username"
        autoCapitalize="none"
        spellCheck={false}
        autoFocus
        value={username}
        disabled={fieldsDisabled}
        onChange={(event) => setUsername(event.target.value)}
      />
      <Input
        label={t('login.password')}
        name="password"
        type="password"
        autoComplete="current-password"
        value={password}
        error={error}
        disabled={fieldsDisabled}
        onChange={(event) => setPassword(event.target.value)}
      />
      <Button type="submit" variant="primary" fullWidth loading={submitting} disabled={lockedOut}>
        {submitting ? t('login.submitting') : t('login.submit')}
      </Button>
    </form>
  );
}
