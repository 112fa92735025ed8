// The state and operations of one tree instance: its folder and item queries (items polled while any is in
// progress), the expanded set, the name editor, moves, folder deletes and uploads.
import { useQueries, useQuery, useQueryClient, type QueryClient, type QueryKey } from '@tanstack/react-query';
import { useCallback, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from '../../core/toast/toast';
import { api } from '../../core/api/api_client';
import { errorText } from '../../core/api/errors';
import { nameOfPath, readFileAddresses } from '../../core/host/file_addresses';
import { loadHostService } from '../../core/host/host_services';
import { useExpandedSet } from './expanded_set';
import type { PickedFile } from './ingest_filter';
import { moveOptimistically } from './optimistic_move';
import { isInProgress, outdatesOwner, ROOT_KEY, type IngestLimits, type StoredItem } from './tree_model';
import type { TreeInstance } from './tree_instance';
import { runTreeUpload, type UploadAnswer, type UploadProgress } from './upload_run';
import { showUploadSummary } from './upload_summary';

export const ITEM_POLL_MS = 3000;
export const LIMITS_FRESH_MS = 300_000;

export interface FolderRecord {
  id: string;
  parent_id: string | null;
  name: string;
  [field: string]: unknown;
}

interface ListAnswer<T> {
  items: T[];
}

export interface MoveSubject {
  kind: 'folder' | 'file';
  id: string;
  name: string;
  parentId: string | null;
}

export function refreshInstance(client: QueryClient, instance: TreeInstance): Promise<void> {
  return Promise.all(instance.keys.refresh.map((queryKey) => client.invalidateQueries({ queryKey }))).then(
    () => {},
  );
}

export function useFolderTree(instance: TreeInstance, enabled = true) {
  const { t } = useTranslation(instance.namespace);
  const client = useQueryClient();
  const { expanded, toggle, expand } = useExpandedSet(instance.scope);
  const refresh = useCallback(() => refreshInstance(client, instance), [client, instance]);

  const foldersQuery = useQuery({
    queryKey: instance.keys.folders,
    queryFn: ({ signal }) =>
      api.get<ListAnswer<FolderRecord>>(instance.paths.folders, { signal }).then((answer) => answer.items),
    retry: false,
    enabled,
  });
  const folders = useMemo(() => foldersQuery.data ?? [], [foldersQuery.data]);
  const known = new Set(folders.map((folder) => folder.id));
  // The top level and every expanded folder that still exists.
  const listed: (string | null)[] = [null, ...[...expanded].filter((id) => id !== ROOT_KEY && known.has(id))];
  const itemQueries = useQueries({
    queries: listed.map((folderId) => ({
      queryKey: instance.keys.items(folderId),
      queryFn: async ({ signal, queryKey }: { signal: AbortSignal; queryKey: QueryKey }) => {
        const before = client.getQueryData<StoredItem[]>(queryKey);
        const { items } = await api.get<ListAnswer<StoredItem>>(instance.paths.items(folderId), { signal });
        // A fetch of the owner already under way (a refresh after a change) is answer enough.
        if (outdatesOwner(before, items))
          for (const key of instance.keys.owner)
            void client.invalidateQueries({ queryKey: key }, { cancelRefetch: false });
        return items;
      },
      enabled,
      refetchInterval: (query: { state: { data?: StoredItem[] } }) =>
        query.state.data?.some((item) => isInProgress(item.status)) ? ITEM_POLL_MS : false,
    })),
  });
  const itemsOf = (folderId: string | null): StoredItem[] | undefined => {
    return itemQueries[listed.indexOf(folderId)]?.data;
  };
  const itemsInProgress = itemQueries.some((query) => query.data?.some((item) => isInProgress(item.status)));
  const isLoading = (folderId: string | null) => {
    const query = itemQueries[listed.indexOf(folderId)];
    return query !== undefined && query.isPending && query.fetchStatus !== 'idle';
  };

  // The name editor: creating in a parent or renaming a folder, never both.
  const [editor, setEditor] = useState<{
    value: string;
    creatingIn?: string | null;
    renamingId?: string;
    busy: boolean;
  } | null>(null);
  const startCreating = (parentId: string | null) => {
    if (parentId !== null) expand(parentId);
    setEditor({ value: '', creatingIn: parentId, busy: false });
  };
  const startRenaming = (folder: FolderRecord) =>
    setEditor({ value: folder.name, renamingId: folder.id, busy: false });
  const submitEditor = async () => {
    if (!editor) return;
    const name = editor.value.trim();
    if (!name) return setEditor(null);
    const renaming = editor.renamingId !== undefined;
    setEditor({ ...editor, busy: true });
    try {
      if (renaming) await api.patch(instance.paths.folder(editor.renamingId ?? ''), { name });
      else await api.post(instance.paths.createFolder, { name, parent_id: editor.creatingIn ?? null });
      setEditor(null);
      void refresh();
      toast.success(t(renaming ? 'tree.renamed' : 'tree.created'));
    } catch (error) {
      setEditor((current) => current && { ...current, busy: false });
      toast.error(t(renaming ? 'tree.renameFailed' : 'tree.createFailed'), { description: errorText(error) });
    }
  };

  const move = async (subject: Pick<MoveSubject, 'kind' | 'id' | 'parentId'>, target: string | null) => {
    const body = {
      folder_ids: subject.kind === 'folder' ? [subject.id] : [],
      [instance.moveItemsField]: subject.kind === 'file' ? [subject.id] : [],
      target_folder_id: target,
    };
    try {
      await moveOptimistically(
        client,
        { scope: instance.keys.cancelScope, folders: instance.keys.folders, items: instance.keys.items },
        { kind: subject.kind, id: subject.id, from: subject.parentId, to: target },
        () => api.post(instance.paths.move, body),
        refresh,
      );
      toast.success(t('tree.moved'));
      return true;
    } catch (error) {
      toast.error(t('tree.moveFailed'), { description: errorText(error) });
      return false;
    }
  };

  const [progress, setProgress] = useState<UploadProgress | null>(null);
  const running = useRef(false);
  const upload = async (picked: readonly PickedFile[], target: string | null) => {
    // One upload at a time: a second would share the single progress bar.
    if (running.current || picked.length === 0) return;
    running.current = true;
    try {
      await runTreeUpload(picked, target, {
        expand,
        limits: () =>
          client.fetchQuery({
            queryKey: instance.keys.limits,
            queryFn: () => api.get<IngestLimits>('/ingest/limits'),
            staleTime: LIMITS_FRESH_MS,
            retry: false,
          }),
        sendBatch: (batch, folderId, signal) => {
          const form = new FormData();
          for (const entry of batch) {
            form.append('files[]', entry.file, entry.file.name);
            form.append('paths[]', entry.relativePath);
          }
          if (folderId !== null) form.append('root_folder_id', folderId);
          return api.post<UploadAnswer>(instance.paths.upload, form, { signal });
        },
        refresh,
        progress: setProgress,
        failed: (error) => toast.error(t('tree.uploadFailed'), { description: errorText(error) }),
        cancelled: () => toast.message(t('tree.uploadCancelled')),
        summary: (created, skipped) => showUploadSummary(t, created, skipped),
      });
    } finally {
      running.current = false;
    }
  };

  /** The host reads files only: what it cannot read (a dropped folder, mostly) is named back, the rest uploaded. */
  const uploadHostDrop = async (target: string | null, paths: readonly string[]) => {
    if (running.current) return;
    const { files, unread } = await readFileAddresses(paths, await loadHostService('fs'));
    if (unread.length > 0) toast.error(t('tree.dropUnread', { names: unread.map(nameOfPath).join(', ') }));
    await upload(
      files.map((file) => ({ file, relativePath: file.name })),
      target,
    );
  };

  return {
    t,
    folders,
    foldersPending: foldersQuery.isPending && enabled,
    itemsOf,
    isLoading,
    /** Whether a loaded item list holds an item in progress (and so is polling). */
    itemsInProgress,
    expanded,
    toggle,
    editor,
    setEditorValue: (value: string) => setEditor((current) => current && { ...current, value }),
    startCreating,
    startRenaming,
    submitEditor,
    cancelEditor: () => setEditor(null),
    move,
    refresh,
    upload,
    uploadHostDrop,
    progress,
  };
}

export type FolderTreeState = ReturnType<typeof useFolderTree>;
