// What the folder tree shows and drags: its entries, the flattened rows, the drag payload, item statuses and the
// server's ingest limits. Every instance (knowledge bases, projects) speaks these types.
import type { ReactNode } from 'react';

/** The top level's key wherever a folder id serves as a key (grouping, the expanded set). */
export const ROOT_KEY = '__root__';
/** The drag data type of tree rows; the same drag carries the id alone as text. */
export const TREE_DATA_TYPE = 'application/x-veyrak-tree';

export interface TreeFolder {
  id: string;
  parentId: string | null;
  name: string;
  meta?: ReactNode;
}

export interface TreeFile {
  id: string;
  folderId: string | null;
  name: string;
  /** Tooltip text; the name when absent. */
  title?: string;
  meta?: ReactNode;
  leading?: ReactNode;
  trailing?: ReactNode;
  activate?: () => void;
}

export type FlatRow =
  | { kind: 'root'; depth: 0 }
  | { kind: 'folder'; depth: number; folder: TreeFolder; open: boolean }
  | { kind: 'input'; depth: number; parentId: string | null }
  | { kind: 'loading'; depth: number; parentId: string | null }
  | { kind: 'file'; depth: number; file: TreeFile };

export interface DragPayload {
  kind: 'folder' | 'file';
  id: string;
}

export type ItemStatus = 'queued' | 'parsing' | 'embedding' | 'ready' | 'error' | 'skipped';

const IN_PROGRESS: ReadonlySet<string> = new Set(['queued', 'parsing', 'embedding']);

export function isInProgress(status: string): boolean {
  return IN_PROGRESS.has(status);
}

/**
 * Whether a fresh answer for an item list leaves the tree's owner record (its status and counts) out of date: the
 * last item in progress has settled, or items came or went. The server derives the owner from its items, but the
 * owner is cached apart and nothing else would ask for it again while the page stays open.
 */
export function outdatesOwner(
  before: readonly StoredItem[] | undefined,
  after: readonly StoredItem[],
): boolean {
  if (before === undefined) return false;
  if (before.length !== after.length) return true;
  const busy = (items: readonly StoredItem[]) => items.some((item) => isInProgress(item.status));
  return busy(before) && !busy(after);
}

export interface IngestLimits {
  skip_dirs: string[];
  skip_globs: string[];
  binary_extensions: string[];
  max_depth: number;
  max_file_bytes: number;
}

/** A stored item (a knowledge document or a project file) as the server lists it. */
export interface StoredItem {
  id: string;
  folder_id: string | null;
  filename: string;
  size_bytes: number;
  status: ItemStatus;
  error?: string | null;
  skip_reason?: string | null;
}
