// Asks before a shortcut is removed; the dialog stays open with the error toast when the server refuses.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { Shortcut } from '../../../chat/slash_commands';
import { Button } from '../../../core/kit';
import { Dialog } from '../../../core/kit/dialog/dialog';

interface DeleteShortcutDialogProps {
  /** The dialog shows while a shortcut is given. */
  shortcut: Shortcut | null;
  deleting: boolean;
  onClose: () => void;
  onConfirm: (shortcut: Shortcut) => void;
}

export function DeleteShortcutDialog({ shortcut, deleting, onClose, onConfirm }: DeleteShortcutDialogProps) {
  const { t } = useTranslation('settings');
  // The text stays through the closing animation, after the shortcut is gone.
  const [shown, setShown] = useState(shortcut);
  if (shortcut && shortcut !== shown) setShown(shortcut);
  return (
    <Dialog
      open={shortcut !== null}
      onClose={() => {
        if (!deleting) onClose();
      }}
      size="sm"
      title={t('shortcuts.delete.title')}
      description={shown ? t('shortcuts.delete.body', { command: shown.command }) : undefined}
      footer={
        <>
          <Button variant="ghost" onClick={onClose} disabled={deleting}>
            {t('shortcuts.actions.cancel')}
          </Button>
          <Button variant="danger" loading={deleting} onClick={() => shortcut && onConfirm(shortcut)}>
            {t('shortcuts.actions.delete')}
          </Button>
        </>
      }
    />
  );
}
