// Deleting a folder: with everything inside (the hint counts all items below it) or keeping the contents, which move
// up to the parent (the hint counts the items directly inside). "Delete everything inside" is chosen on every open.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from '../../core/toast/toast';
import { api } from '../../core/api/api_client';
import { errorText } from '../../core/api/errors';
import { Button } from '../../core/kit';
import { Dialog } from '../../core/kit/dialog/dialog';

export type DeleteMode = 'cascade' | 'reparent';

export interface FolderToDelete {
  id: string;
  name: string;
  direct: number;
  total: number;
}

export interface FolderDeleteDialogProps {
  folder: FolderToDelete | null;
  namespace: string;
  /** The delete address of a folder; the mode goes in the query. */
  path: (folderId: string) => string;
  onClose: () => void;
  onDeleted: () => void;
}

type DeleteAnswer = Record<string, number>;

export function FolderDeleteDialog({ folder, namespace, path, onClose, onDeleted }: FolderDeleteDialogProps) {
  const { t } = useTranslation(namespace);
  const [choice, setChoice] = useState<{ for: FolderToDelete | null; mode: DeleteMode }>({
    for: null,
    mode: 'cascade',
  });
  const mode = choice.for === folder ? choice.mode : 'cascade';
  const [busy, setBusy] = useState(false);
  const confirm = async () => {
    if (!folder) return;
    setBusy(true);
    try {
      const answer = await api.delete<DeleteAnswer>(path(folder.id), { query: { mode } });
      // The folder count has one name in both instances; the item count is the answer's other field.
      const foldersField = mode === 'cascade' ? 'deleted_folders' : 'moved_folders';
      const items = Object.entries(answer).find(([field]) => field !== foldersField)?.[1] ?? 0;
      toast.success(
        t(mode === 'cascade' ? 'tree.deletedCascade' : 'tree.deletedReparent', {
          folders: answer[foldersField] ?? 0,
          documents: items,
        }),
      );
      onDeleted();
      onClose();
    } catch (error) {
      toast.error(t('tree.deleteFolderFailed'), { description: errorText(error) });
    } finally {
      setBusy(false);
    }
  };
  const options: [DeleteMode, string, string][] = [
    ['cascade', t('tree.deleteAll'), t('tree.deleteAllHint', { count: folder?.total ?? 0 })],
    ['reparent', t('tree.keepContents'), t('tree.keepContentsHint', { count: folder?.direct ?? 0 })],
  ];
  return (
    <Dialog
      open={folder !== null}
      onClose={onClose}
      title={t('tree.deleteFolderTitle', { name: folder?.name ?? '' })}
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            {t('tree.cancel')}
          </Button>
          <Button variant="danger" loading={busy} onClick={() => void confirm()}>
            {t('tree.delete')}
          </Button>
        </>
      }
    >
      <fieldset className="folder-tree__modes">
        <legend>{t('tree.deleteFolderTitle', { name: folder?.name ?? '' })}</legend>
        {options.map(([value, label, hint]) => (
          <label key={value} className="folder-tree__mode">
            <input
              type="radio"
              name="folder-delete-mode"
              value={value}
              checked={mode === value}
              onChange={() => setChoice({ for: folder, mode: value })}
            />
            <span>
              <strong>{label}</strong>
              <span className="folder-tree__mode-hint">{hint}</span>
            </span>
          </label>
        ))}
      </fieldset>
    </Dialog>
  );
}
