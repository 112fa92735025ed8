// A collection's documents in the folder tree, read-only (the knowledge page) or editable (the administration
// page): ready documents open in the viewer, any stored one downloads; the editable form adds the toolbar, uploads,
// drags and drops, and the folder and document operations.
import { useQuery } from '@tanstack/react-query';
import { Download, Eye, Trash } from 'lucide-react';
import { useMemo, useState, type DragEvent } from 'react';
import { toast } from '../../core/toast/toast';
import { api } from '../../core/api/api_client';
import { errorText } from '../../core/api/errors';
import { formatByteSize } from '../../core/byte_size';
import { openDocument } from '../../core/documents/open_document';
import { Button, EmptyState, IconButton } from '../../core/kit';
import { Dialog } from '../../core/kit/dialog/dialog';
import { readDrop } from '../folder_tree/read_drop';
import { TreeToolbar } from '../folder_tree/tree_toolbar';
import { useTreeEditing } from '../folder_tree/tree_editing';
import type { StoredItem, TreeFile } from '../folder_tree/tree_model';
import { TreeView } from '../folder_tree/tree_view';
import { UploadBar } from '../folder_tree/upload_bar';
import { useFolderTree } from '../folder_tree/use_folder_tree';
import { downloadDocument } from '../viewer/document_download';
import { collectionPollMs, collectionsQuery, knowledgeTree } from './knowledge_api';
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
  const editing = useTreeEditing(instance, tree);
  useQuery({
    ...collectionsQuery(),
    refetchInterval: (query) => collectionPollMs(query.state.data, collectionId, tree.itemsInProgress),
  });
  const [downloading, setDownloading] = useState<string | null>(null);
  const [deletingDocument, setDeletingDocument] = useState<StoredItem | null>(null);
  const [deleteBusy, setDeleteBusy] = useState(false);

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
            {editing.moveFileButton(file)}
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

  const onHostDrop = (target: string | null, paths: string[]) => void tree.uploadHostDrop(target, paths);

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
          folders={editing.folders}
          filesOf={filesOf}
          isLoading={tree.isLoading}
          expanded={tree.expanded}
          onToggle={tree.toggle}
          folderActions={editable ? editing.folderActions : undefined}
          fileActions={fileActions}
          renamingId={editing.renamingId}
          creatingIn={editing.creatingIn}
          editor={editing.editor}
          draggable={editable}
          onMove={editable ? editing.onMove((id) => documentsById.get(id)?.folder_id ?? null) : undefined}
          onFileDrop={editable && !tree.progress ? onFileDrop : undefined}
          onHostDrop={editable && !tree.progress ? onHostDrop : undefined}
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
          {editing.dialogs}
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
