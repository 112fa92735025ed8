// A collection's documents in the folder tree, read-only (the knowledge page) or editable (the administration
// page): ready documents open in the viewer, any stored one downloads; the editable form adds the toolbar, uploads,
// drags and drops, and the folder and document operations.
import { Download, Eye, FolderInput, FolderPlus, PencilLine, Trash } from 'lucide-react';
import { useMemo, useState, type DragEvent } from 'react';
import { toast } from '../../core/toast/toast';
import { api } from '../../core/api/api_client';
import { errorText } from '../../core/api/errors';
import { formatByteSize } from '../../core/byte_size';
import { openDocument } from '../../core/documents/open_document';
import { Button, EmptyState, IconButton } from '../../core/kit';
import { Dialog } from '../../core/kit/dialog/dialog';
import { FolderDeleteDialog, type FolderToDelete } from '../folder_tree/folder_delete_dialog';
import { MoveDialog } from '../folder_tree/move_dialog';
import { readDrop } from '../folder_tree/read_drop';
import { TreeToolbar } from '../folder_tree/tree_toolbar';
import type { StoredItem, TreeFile, TreeFolder } from '../folder_tree/tree_model';
import { TreeView } from '../folder_tree/tree_view';
import { UploadBar } from '../folder_tree/upload_bar';
import { useFolderTree, type FolderRecord, type MoveSubject } from '../folder_tree/use_folder_tree';
import { downloadDocument } from '../viewer/document_download';
import { knowledgeTree } from './knowledge_api';
import { StatusBadge } from './status_badge';
import './knowledge.css';

export interface DocumentTreeProps {
  collectionId: string;
  editable?: boolean;
}

export function DocumentTree({ collectionId, editable = false }: DocumentTreeProps) {
  const instance = useMemo(() => knowledgeTree(collectionId), [collectionId]);
  const tree = useFolderTree(instance);
  const { t } = tree;
  const [downloading, setDownloading] = useState<string | null>(null);
  const [moving, setMoving] = useState<MoveSubject | null>(null);
  const [deletingFolder, setDeletingFolder] = useState<FolderToDelete | null>(null);
  const [deletingDocument, setDeletingDocument] = useState<StoredItem | null>(null);
  const [deleteBusy, setDeleteBusy] = useState(false);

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
  const documentsById = new Map<string, StoredItem>();

  const download = (document: StoredItem) => {
    setDownloading(document.id);
    downloadDocument({ source: 'documents', id: document.id })
      .catch((error: unknown) => toast.error(t('downloadFailed'), { description: errorText(error) }))
      .finally(() => setDownloading(null));
  };
  const open = (document: StoredItem) =>
    void openDocument({ source: 'documents', id: document.id, title: document.filename }, document.filename);

  const filesOf = (folderId: string | null): TreeFile[] | undefined =>
    tree.itemsOf(folderId)?.map((document) => {
      documentsById.set(document.id, document);
      const ready = document.status === 'ready';
      const note =
        document.status === 'error'
          ? document.error
          : document.status === 'skipped'
            ? document.skip_reason
            : null;
      return {
        id: document.id,
        folderId: document.folder_id,
        name: document.filename,
        title: ready
          ? t('openDocument', { filename: document.filename })
          : t('notReady', { filename: document.filename }),
        meta: formatByteSize(document.size_bytes),
        trailing: <StatusBadge status={document.status} note={note} />,
        activate: ready ? () => open(document) : undefined,
      };
    });

  const fileActions = (file: TreeFile) => {
    const document = documentsById.get(file.id);
    if (!document) return null;
    return (
      <>
        {document.status === 'ready' && (
          <IconButton
            size="sm"
            label={t('openDocument', { filename: file.name })}
            icon={<Eye />}
            onClick={() => open(document)}
          />
        )}
        <IconButton
          size="sm"
          label={t('downloadDocument', { filename: file.name })}
          icon={<Download />}
          disabled={downloading === document.id}
          onClick={() => download(document)}
        />
        {editable && (
          <>
            <IconButton
              size="sm"
              label={t('tree.moveEntry', { name: file.name })}
              icon={<FolderInput />}
              onClick={() =>
                setMoving({ kind: 'file', id: file.id, name: file.name, parentId: file.folderId })
              }
            />
            <IconButton
              size="sm"
              label={t('deleteDocument', { filename: file.name })}
              icon={<Trash />}
              onClick={() => setDeletingDocument(document)}
            />
          </>
        )}
      </>
    );
  };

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

  const onFileDrop = (target: string | null, event: DragEvent) => {
    // While an upload runs the tree takes no drops (the toolbar is disabled too).
    if (tree.progress) return;
    void readDrop(event.dataTransfer).then((picked) => tree.upload(picked, target));
  };

  const confirmDocumentDelete = async () => {
    if (!deletingDocument) return;
    setDeleteBusy(true);
    try {
      await api.delete(instance.paths.item(deletingDocument.id));
      setDeletingDocument(null);
      void tree.refresh();
      toast.success(t('documentDeleted'));
    } catch (error) {
      toast.error(t('documentDeleteFailed'), { description: errorText(error) });
    } finally {
      setDeleteBusy(false);
    }
  };

  const editor = tree.editor && {
    value: tree.editor.value,
    placeholder: t('tree.folderName'),
    label: t('tree.folderName'),
    onChange: tree.setEditorValue,
    onSubmit: () => void tree.submitEditor(),
    onCancel: tree.cancelEditor,
    busy: tree.editor.busy,
  };

  return (
    <div className="kb-tree">
      {editable && (
        <TreeToolbar
          namespace={instance.namespace}
          uploading={tree.progress !== null}
          onPick={(picked) => void tree.upload(picked, null)}
          onNewFolder={() => tree.startCreating(null)}
        />
      )}
      {tree.foldersPending ? (
        <div className="kb-tree__skeleton" aria-busy="true" aria-label={t('tree.label')}>
          {Array.from({ length: instance.skeletonRows }, (_, index) => (
            <span key={index} className="folder-tree__skeleton" />
          ))}
        </div>
      ) : (
        <TreeView
          folders={folders}
          filesOf={filesOf}
          isLoading={tree.isLoading}
          expanded={tree.expanded}
          onToggle={tree.toggle}
          folderActions={editable ? folderActions : undefined}
          fileActions={fileActions}
          renamingId={tree.editor?.renamingId ?? null}
          creatingIn={tree.editor?.renamingId === undefined ? tree.editor?.creatingIn : undefined}
          editor={editor ?? undefined}
          draggable={editable}
          onMove={
            editable
              ? (target, payload) => {
                  const from =
                    payload.kind === 'folder'
                      ? (records.get(payload.id)?.parent_id ?? null)
                      : (documentsById.get(payload.id)?.folder_id ?? null);
                  void tree.move({ kind: payload.kind, id: payload.id, parentId: from }, target);
                }
              : undefined
          }
          onFileDrop={editable && !tree.progress ? onFileDrop : undefined}
          label={t('tree.label')}
          header={tree.progress && <UploadBar progress={tree.progress} namespace={instance.namespace} />}
          emptyState={
            <EmptyState
              compact
              title={t('tree.emptyTitle')}
              description={t(editable ? 'tree.emptyEditable' : 'tree.emptyReadOnly')}
            />
          }
        />
      )}
      {editable && (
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
          <Dialog
            open={deletingDocument !== null}
            onClose={() => setDeletingDocument(null)}
            title={t('deleteDocumentTitle', { filename: deletingDocument?.filename ?? '' })}
            description={t('deleteDocumentDescription')}
            size="sm"
            footer={
              <>
                <Button variant="ghost" onClick={() => setDeletingDocument(null)}>
                  {t('tree.cancel')}
                </Button>
                <Button variant="danger" loading={deleteBusy} onClick={() => void confirmDocumentDelete()}>
                  {t('tree.delete')}
                </Button>
              </>
            }
          />
        </>
      )}
    </div>
  );
}
