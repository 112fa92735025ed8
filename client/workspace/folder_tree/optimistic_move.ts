// A move shown before the server confirms it: queries in flight are cancelled first so no late answer overwrites
// the change, only lists already in the cache are changed, the copies come back on failure, and the instance
// refreshes either way.
import type { QueryClient, QueryKey } from '@tanstack/react-query';

interface FolderRecord {
  id: string;
  parent_id: string | null;
}
interface ItemRecord {
  id: string;
  folder_id: string | null;
}

export interface MoveKeys {
  /** Every query of the instance, cancelled before the change. */
  scope: QueryKey;
  folders: QueryKey;
  items: (folderId: string | null) => QueryKey;
}

export interface MoveTarget {
  kind: 'folder' | 'file';
  id: string;
  /** The current folder of the dragged entry (null = top level). */
  from: string | null;
  to: string | null;
}

/** Resolves on success and rejects with the request's error after restoring the cache. */
export async function moveOptimistically(
  client: QueryClient,
  keys: MoveKeys,
  move: MoveTarget,
  send: () => Promise<unknown>,
  refresh: () => Promise<void>,
): Promise<void> {
  await client.cancelQueries({ queryKey: keys.scope });
  const watched: QueryKey[] = [keys.folders];
  if (move.kind === 'file') watched.push(keys.items(move.from), keys.items(move.to));
  const copies = watched.map((key) => [key, client.getQueryData(key)] as const);
  if (move.kind === 'folder') {
    client.setQueryData<FolderRecord[]>(keys.folders, (folders) =>
      folders?.map((folder) => (folder.id === move.id ? { ...folder, parent_id: move.to } : folder)),
    );
  } else {
    const moved = client
      .getQueryData<ItemRecord[]>(keys.items(move.from))
      ?.find((item) => item.id === move.id);
    client.setQueryData<ItemRecord[]>(keys.items(move.from), (items) =>
      items?.filter((item) => item.id !== move.id),
    );
    if (moved) {
      client.setQueryData<ItemRecord[]>(keys.items(move.to), (items) =>
        items ? [...items.filter((item) => item.id !== move.id), { ...moved, folder_id: move.to }] : items,
      );
    }
  }
  try {
    await send();
  } catch (error) {
    for (const [key, data] of copies) client.setQueryData(key, data);
    throw error;
  } finally {
    void refresh();
  }
}
