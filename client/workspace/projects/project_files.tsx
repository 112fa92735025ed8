// The project's stored files in the folder tree: compact, always draggable, every file led by a status dot whose
// tooltip names the status, the size and any reason; files are moved or removed here, not opened.
import { Trash } from 'lucide-react';
import { useMemo, useState, type DragEvent } from 'react';
import { api } from '../../core/api/api_client';
import { errorText } from '../../core/api/errors';
import { formatByteSize } from '../../core/byte_size';
import { Button, EmptyState, IconButton, Tooltip } from '../../core/kit';
import { Dialog } from '../../core/kit/dialog/dialog';
import { toast } from '../../core/toast/toast';
import { readDrop } from '../folder_tree/read_drop';
import { useTreeEditing } from '../folder_tree/tree_editing';
import type { StoredItem, TreeFile } from '../folder_tree/tree_model';
import { TreeToolbar } from '../folder_tree/tree_toolbar';
import { TreeView } from '../folder_tree/tree_view';
import { UploadBar } from '../folder_tree/upload_bar';
import { useFolderTree } from '../folder_tree/use_folder_tree';
import { fileDot } from './project_rules';
import { projectTree } from './projects_api';

function StatusDot({ file, statusLabel }: { file: StoredItem; statusLabel: (status: string) => string }) {
  const dot = fileDot(file, statusLabel);
  return (
    <Tooltip content={dot.label} describes={false}>
      <span
        role="img"
        aria-label={dot.label}
        className={`project-dot project-dot--${dot.tone}${dot.pulse ? ' project-dot--pulse' : ''}`}
      />
    </Tooltip>
  );
}

export function ProjectFiles({ projectId }: { projectId: string }) {
  const instance = useMemo(() => projectTree(projectId), [projectId]);
  const tree = useFolderTree(instance);
  const editing = useTreeEditing(instance, tree);
  const { t } = tree;
  const [deleting, setDeleting] = useState<StoredItem | null>(null);
  const [deleteBusy, setDeleteBusy] = useState(false);
  const statusLabel = (status: string) => t(`status.${status}`, { defaultValue: status });

  const filesById = new Map<string, StoredItem>();
  const filesOf = (folderId: string | null): TreeFile[] | undefined =>
    tree.itemsOf(folderId)?.map((file) => {
      filesById.set(file.id, file);
      return {
        id: file.id,
        folderId: file.folder_id,
        name: file.filename,
        title: `${file.filename} · ${formatByteSize(file.size_bytes)}`,
        leading: <StatusDot file={file} statusLabel={statusLabel} />,
      };
    });

  const fileActions = (row: TreeFile) => {
    const file = filesById.get(row.id);
    if (!file) return null;
    return (
      <>
        {editing.moveFileButton(row)}
        <IconButton
          size="sm"
          label={t('files.deleteFile', { filename: file.filename })}
          icon={<Trash />}
          onClick={() => setDeleting(file)}
        />
      </>
    );
  };

  const onHostDrop = (target: string | null, paths: string[]) => void tree.uploadHostDrop(target, paths);

  const onFileDrop = (target: string | null, event: DragEvent) => {
    // One upload at a time: the progress bar has room for one.
    if (tree.progress) return;
    void readDrop(event.dataTransfer).then((picked) => tree.upload(picked, target));
  };

  const confirmDelete = async () => {
    if (!deleting) return;
    setDeleteBusy(true);
    try {
      await api.delete(instance.paths.item(deleting.id));
      setDeleting(null);
      void tree.refresh();
      toast.success(t('files.removed'));
    } catch (error) {
      toast.error(errorText(error));
    } finally {
      setDeleteBusy(false);
    }
  };

  return (
    <section className="project-panel project-files" aria-labelledby="project-files-title">
      <header className="project-panel__header">
        <h2 id="project-files-title" className="project-panel__title">
          {t('files.title')}
        </h2>
        <TreeToolbar
          compact
          namespace={instance.namespace}
          uploading={tree.progress !== null}
          onPick={(picked) => void tree.upload(picked, null)}
          onNewFolder={() => tree.startCreating(null)}
        />
      </header>
      {tree.foldersPending ? (
        <div className="project-files__skeleton" aria-busy="true" aria-label={t('tree.label')}>
          {Array.from({ length: instance.skeletonRows }, (_, index) => (
            <span key={index} className="folder-tree__skeleton" />
          ))}
        </div>
      ) : (
        <TreeView
          compact
          folders={editing.folders}
          filesOf={filesOf}
          isLoading={tree.isLoading}
          expanded={tree.expanded}
          onToggle={tree.toggle}
          folderActions={editing.folderActions}
          fileActions={fileActions}
          renamingId={editing.renamingId}
          creatingIn={editing.creatingIn}
          editor={editing.editor}
          draggable
          onMove={editing.onMove((id) => filesById.get(id)?.folder_id ?? null)}
          onFileDrop={tree.progress ? undefined : onFileDrop}
          onHostDrop={tree.progress ? undefined : onHostDrop}
          label={t('tree.label')}
          header={tree.progress && <UploadBar progress={tree.progress} namespace={instance.namespace} />}
          emptyState={
            <EmptyState compact title={t('tree.emptyTitle')} description={t('tree.emptyDescription')} />
          }
        />
      )}
      {editing.dialogs}
      <Dialog
        open={deleting !== null}
        onClose={() => setDeleting(null)}
        title={t('files.deleteTitle')}
        description={t('files.deleteDescription', { name: deleting?.filename ?? '' })}
        size="sm"
        footer={
          <>
            <Button variant="ghost" onClick={() => setDeleting(null)}>
              {t('cancel')}
            </Button>
            <Button variant="danger" loading={deleteBusy} onClick={() => void confirmDelete()}>
              {t('delete')}
            </Button>
          </>
        }
      />
    </section>
  );
}
