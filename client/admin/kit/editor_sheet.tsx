// The panel in which one record is edited: slides in from the right, a danger "Delete" at the far left of its
// footer for an existing record, further buttons and the primary "Save" at the right.
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Button } from '../../core/kit';
import { Sheet, type DialogSize } from '../../core/kit/dialog/dialog';

export interface EditorSheetProps {
  open: boolean;
  onClose: () => void;
  title: ReactNode;
  description?: ReactNode;
  size?: DialogSize;
  /** Given for an existing record: opens the confirmation. */
  onDelete?: () => void;
  onSave: () => void;
  /** Off until the form could be saved at all (a required name is still empty). */
  saveDisabled?: boolean;
  saving: boolean;
  /** Buttons between "Delete" and "Save". */
  extraActions?: ReactNode;
  children: ReactNode;
}

export function EditorSheet({
  open,
  onClose,
  title,
  description,
  size = 'md',
  onDelete,
  onSave,
  saveDisabled = false,
  saving,
  extraActions,
  children,
}: EditorSheetProps) {
  const { t } = useTranslation('admin');
  return (
    <Sheet
      open={open}
      onClose={onClose}
      title={title}
      description={description}
      size={size}
      footer={
        <div className="admin-sheet__footer">
          {onDelete && (
            <Button variant="danger" onClick={onDelete}>
              {t('common.delete')}
            </Button>
          )}
          <span className="admin-sheet__spacer" />
          {extraActions}
          <Button variant="primary" loading={saving} disabled={saveDisabled} onClick={onSave}>
            {t('common.save')}
          </Button>
        </div>
      }
    >
      {children}
    </Sheet>
  );
}
