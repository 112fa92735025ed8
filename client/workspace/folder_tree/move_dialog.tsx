// "Move to…": a folders-only tree in selection mode with every folder open; a folder's own subtree cannot be
// chosen, and Move stays disabled while the choice is where the entry already is.
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button } from '../../core/kit';
import { Dialog } from '../../core/kit/dialog/dialog';
import { folderSubtree } from './drop_rules';
import { ROOT_KEY, type TreeFolder } from './tree_model';
import { TreeView } from './tree_view';
import type { MoveSubject } from './use_folder_tree';

export interface MoveDialogProps {
  subject: MoveSubject | null;
  folders: readonly TreeFolder[];
  namespace: string;
  onClose: () => void;
  /** Resolves true when the move succeeded. */
  onMove: (subject: MoveSubject, target: string | null) => Promise<boolean>;
}

const NOTHING = () => undefined;

export function MoveDialog({ subject, folders, namespace, onClose, onMove }: MoveDialogProps) {
  const { t } = useTranslation(namespace);
  const [selected, setSelected] = useState<{ for: MoveSubject | null; id: string | null }>({
    for: null,
    id: null,
  });
  const [busy, setBusy] = useState(false);
  // The choice starts at the current parent every time the dialog opens for an entry.
  const choice = selected.for === subject ? selected.id : (subject?.parentId ?? null);
  const expanded = useMemo(() => new Set([ROOT_KEY, ...folders.map((folder) => folder.id)]), [folders]);
  const disabled = useMemo(
    () => (subject?.kind === 'folder' ? folderSubtree(folders, subject.id) : new Set<string>()),
    [folders, subject],
  );
  const confirm = async () => {
    if (!subject) return;
    setBusy(true);
    const moved = await onMove(subject, choice);
    setBusy(false);
    if (moved) onClose();
  };
  return (
    <Dialog
      open={subject !== null}
      onClose={onClose}
      title={t('tree.moveTitle')}
      description={t('tree.moveDescription', { name: subject?.name ?? '' })}
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            {t('tree.cancel')}
          </Button>
          <Button
            variant="primary"
            loading={busy}
            disabled={choice === (subject?.parentId ?? null)}
            onClick={() => void confirm()}
          >
            {t('tree.move')}
          </Button>
        </>
      }
    >
      <div className="folder-tree__picker">
        <TreeView
          folders={folders}
          filesOf={NOTHING}
          expanded={expanded}
          onToggle={NOTHING}
          rootRow={{ label: t('tree.rootLabel') }}
          selection={{ selected: choice, onSelect: (id) => setSelected({ for: subject, id }) }}
          disabledFolders={disabled}
          foldersOnly
          compact
          label={t('tree.moveTitle')}
        />
      </div>
    </Dialog>
  );
}
