// Changing the password from the account menu; the session stays signed in afterwards.
import { useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from '../../core/toast/toast';
import { api } from '../../core/api/api_client';
import { errorText } from '../../core/api/errors';
import { Button, Input } from '../../core/kit';
import { Dialog } from '../../core/kit/dialog/dialog';

const EMPTY = { current: '', next: '', confirmation: '' };

/** The problem with the typed passwords before anything is sent, as a catalogue key; null when none. */
export function passwordFormProblem(
  fields: typeof EMPTY,
): 'password.bothRequired' | 'password.mismatch' | null {
  if (fields.current === '' || fields.next === '') return 'password.bothRequired';
  if (fields.next !== fields.confirmation) return 'password.mismatch';
  return null;
}

export default function ChangePasswordDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const { t } = useTranslation(['sidebar', 'common']);
  const [fields, setFields] = useState(EMPTY);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);

  const close = () => {
    if (saving) return;
    setFields(EMPTY);
    setError(null);
    onClose();
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setError(null);
    const problem = passwordFormProblem(fields);
    if (problem) {
      setError(t(problem));
      return;
    }
    setSaving(true);
    try {
      await api.post('/auth/change-password', { old_password: fields.current, new_password: fields.next });
      toast.success(t('password.changed'));
      setFields(EMPTY);
      onClose();
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setSaving(false);
    }
  };

  const field = (name: keyof typeof EMPTY) => ({
    type: 'password',
    value: fields[name],
    disabled: saving,
    onChange: (event: { target: { value: string } }) =>
      setFields((current) => ({ ...current, [name]: event.target.value })),
  });

  return (
    <Dialog
      open={open}
      onClose={close}
      size="sm"
      title={t('password.title')}
      description={t('password.description')}
    >
      <form className="sidebar-password" onSubmit={(event) => void submit(event)} noValidate>
        <Input
          label={t('password.current')}
          autoComplete="current-password"
          autoFocus
          {...field('current')}
        />
        <Input label={t('password.new')} autoComplete="new-password" {...field('next')} />
        <Input
          label={t('password.confirm')}
          autoComplete="new-password"
          error={error ?? undefined}
          {...field('confirmation')}
        />
        <div className="sidebar-password__actions">
          <Button variant="ghost" onClick={close} disabled={saving}>
            {t('common:action.cancel')}
          </Button>
          <Button type="submit" variant="primary" loading={saving}>
            {t('password.submit')}
          </Button>
        </div>
      </form>
    </Dialog>
  );
}
