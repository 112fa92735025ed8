// The two small dialogs of the Users page that need typing: a new password, and the username that confirms an
// erasure. Each empties its field when it opens for someone.
import { useState, type InputHTMLAttributes } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Input } from '../../core/kit';
import { Dialog } from '../../core/kit/dialog/dialog';
import type { UserRecord } from '../api/accounts';
import { erasureConfirmed, passwordLongEnough } from './user_list';

/** A value that starts empty whenever `key` changes (a dialog opening for someone). */
function useFieldFor(key: string | null) {
  const [state, setState] = useState({ key, value: '' });
  const set = (value: string) => setState({ key, value });
  if (state.key !== key) {
    setState({ key, value: '' });
    return ['', set] as const;
  }
  return [state.value, set] as const;
}

interface TypedDialogProps {
  user: UserRecord | null;
  title: string;
  description: string;
  field: { label: string; hint?: string } & Pick<
    InputHTMLAttributes<HTMLInputElement>,
    'type' | 'autoComplete'
  >;
  confirm: { label: string; variant: 'primary' | 'danger'; enabled: (typed: string) => boolean };
  busy: boolean;
  onConfirm: (typed: string) => void;
  onClose: () => void;
}

function TypedDialog({
  user,
  title,
  description,
  field,
  confirm,
  busy,
  onConfirm,
  onClose,
}: TypedDialogProps) {
  const { t } = useTranslation('admin');
  const [typed, setTyped] = useFieldFor(user?.id ?? null);
  return (
    <Dialog
      open={user !== null}
      onClose={onClose}
      size="sm"
      title={title}
      description={description}
      dismissible={!busy}
      footer={
        <>
          <Button variant="ghost" onClick={onClose} disabled={busy}>
            {t('common.cancel')}
          </Button>
          <Button
            variant={confirm.variant}
            loading={busy}
            disabled={!confirm.enabled(typed)}
            onClick={() => onConfirm(typed)}
          >
            {confirm.label}
          </Button>
        </>
      }
    >
      <Input autoFocus {...field} value={typed} onChange={(event) => setTyped(event.target.value)} />
    </Dialog>
  );
}

export function ResetPasswordDialog({
  user,
  busy,
  onReset,
  onClose,
}: {
  user: UserRecord | null;
  busy: boolean;
  onReset: (password: string) => void;
  onClose: () => void;
}) {
  const { t } = useTranslation('admin');
  return (
    <TypedDialog
      user={user}
      title={t('users.resetTitle', { username: user?.username ?? '' })}
      description={t('users.resetDescription')}
      field={{
        type: 'password',
        autoComplete: 'new-password',
        label: t('users.newPassword'),
        hint: t('users.newPasswordHint'),
      }}
      confirm={{ label: t('users.reset'), variant: 'primary', enabled: passwordLongEnough }}
      busy={busy}
      onConfirm={onReset}
      onClose={onClose}
    />
  );
}

export function EraseDialog({
  user,
  busy,
  onErase,
  onClose,
}: {
  user: UserRecord | null;
  busy: boolean;
  onErase: () => void;
  onClose: () => void;
}) {
  const { t } = useTranslation('admin');
  const username = user?.username ?? '';
  return (
    <TypedDialog
      user={user}
      title={t('users.eraseTitle', { username })}
      description={t('users.eraseDescription')}
      field={{ autoComplete: 'off', label: t('users.eraseConfirm', { username }) }}
      confirm={{
        label: t('users.erasePermanently'),
        variant: 'danger',
        enabled: (typed) => erasureConfirmed(typed, username, user?.legal_hold ?? true),
      }}
      busy={busy}
      onConfirm={onErase}
      onClose={onClose}
    />
  );
}
