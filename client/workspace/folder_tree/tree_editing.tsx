// What every editable tree instance offers the same way: folder rows with their total as meta and their four
// actions, the name editor's wiring, moves by drag or through the move dialog, and the folder-delete dialog.
import { FolderInput, FolderPlus, PencilLine, Trash } from 'lucide-react';
import { useState } from 'react';
import { IconButton } from '../../core/kit';
import { FolderDeleteDialog, type FolderToDelete } from './folder_delete_dialog';
import { MoveDialog } from './move_dialog';
import type { NameEditorProps } from './name_editor';
import type { DragPayload, TreeFile, TreeFolder } from './tree_model';
import type { TreeInstance } from './tree_instance';
import type { FolderRecord, FolderTreeState, MoveSubject } from './use_folder_tree';

export function useTreeEditing(instance: TreeInstance, tree: FolderTreeState) {
  const { t } = tree;
  const [moving, setMoving] = useState<MoveSubject | null>(null);
  const [deletingFolder, setDeletingFolder] = useState<FolderToDelete | null>(null);

  const records = new Map<string, FolderRecord>(tree.folders.map((folder) => [folder.id, folder]));
  const folders: TreeFolder[] = tree.folders.map((folder) => {
    const total = instance.counts(folder).total;
    return {
      id: folder.id,
      parentId: folder.parent_id,
      name: folder.name,
      meta: total > 0 ? total : undefined,
    };
  });

  const folderActions = (folder: TreeFolder) => {
    const record = records.get(folder.id);
    if (!record) return null;
    return (
      <>
        <IconButton
          size="sm"
          label={t('tree.newFolderIn', { name: folder.name })}
          icon={<FolderPlus />}
          onClick={() => tree.startCreating(folder.id)}
        />
        <IconButton
          size="sm"
          label={t('tree.rename', { name: folder.name })}
          icon={<PencilLine />}
          onClick={() => tree.startRenaming(record)}
        />
        <IconButton
          size="sm"
          label={t('tree.moveEntry', { name: folder.name })}
          icon={<FolderInput />}
          onClick={() =>
            setMoving({ kind: 'folder', id: folder.id, name: folder.name, parentId: folder.parentId })
          }
        />
        <IconButton
          size="sm"
          label={t('tree.deleteFolder', { name: folder.name })}
          icon={<Trash />}
          onClick={() => setDeletingFolder({ id: folder.id, name: folder.name, ...instance.counts(record) })}
        />
      </>
    );
  };

  /** The "Move …" button of a file row. */
  const moveFileButton = (file: TreeFile) => (
    <IconButton
      size="sm"
      label={t('tree.moveEntry', { name: file.name })}
      icon={<FolderInput />}
      onClick={() => setMoving({ kind: 'file', id: file.id, name: file.name, parentId: file.folderId })}
    />
  );

  /** The tree's move handler; `folderOf` tells where a dragged file sits now. */
  const onMove =
    (folderOf: (fileId: string) => string | null) => (target: string | null, payload: DragPayload) => {
      const from =
        payload.kind === 'folder' ? (records.get(payload.id)?.parent_id ?? null) : folderOf(payload.id);
      void tree.move({ kind: payload.kind, id: payload.id, parentId: from }, target);
    };

  const editor: NameEditorProps | undefined = tree.editor
    ? {
        value: tree.editor.value,
        placeholder: t('tree.folderName'),
        label: t('tree.folderName'),
        onChange: tree.setEditorValue,
        onSubmit: () => void tree.submitEditor(),
        onCancel: tree.cancelEditor,
        busy: tree.editor.busy,
      }
    : undefined;

  const dialogs = (
    <>
      <MoveDialog
        subject={moving}
        folders={folders}
        namespace={instance.namespace}
        onClose={() => setMoving(null)}
        onMove={(subject, target) => tree.move(subject, target)}
      />
      <FolderDeleteDialog
        folder={deletingFolder}
        namespace={instance.namespace}
        path={instance.paths.folder}
        onClose={() => setDeletingFolder(null)}
        onDeleted={() => void tree.refresh()}
      />
    </>
  );

  return {
    folders,
    folderActions,
    moveFileButton,
    onMove,
    editor,
    renamingId: tree.editor?.renamingId ?? null,
    creatingIn: tree.editor?.renamingId === undefined ? tree.editor?.creatingIn : undefined,
    dialogs,
  };
}
