// How one use of the folder tree reaches its server and cache: endpoints, query keys, the texts' namespace and the
// labels that differ between instances.
import type { QueryKey } from '@tanstack/react-query';

export interface TreeInstance {
  /** Catalogue namespace of the tree's texts ("tree.*" keys). */
  namespace: string;
  /** Expanded-set scope, stored under "veyrak-tree." + scope. */
  scope: string;
  keys: {
    /** Cancelled before an optimistic move. */
    cancelScope: QueryKey;
    folders: QueryKey;
    items: (folderId: string | null) => QueryKey;
    limits: QueryKey;
    /** Invalidated after every change. */
    refresh: readonly QueryKey[];
    /** The owner's record (status, counts): invalidated when a fetched item list shows it changed. */
    owner: readonly QueryKey[];
  };
  paths: {
    folders: string;
    /** The item list of a folder, query included (top level: null). */
    items: (folderId: string | null) => string;
    createFolder: string;
    folder: (folderId: string) => string;
    move: string;
    upload: string;
    item: (itemId: string) => string;
  };
  /** The item-id field of the move request ("document_ids" or "file_ids"). */
  moveItemsField: string;
  /** Direct and total item counts of a folder record. */
  counts: (folder: Record<string, unknown>) => { direct: number; total: number };
  skeletonRows: number;
}
