// The tree as the list of rows it renders: each parent's subfolders (opened ones followed by their contents),
// then the new-folder input, then the parent's items or a loading row.
import { byName, foldersByParent } from './tree_order';
import { ROOT_KEY, type FlatRow, type TreeFile, type TreeFolder } from './tree_model';

export interface FlattenInput {
  folders: readonly TreeFolder[];
  /** The items of a folder (null = top level), or undefined while that list is not loaded. */
  filesOf: (folderId: string | null) => readonly TreeFile[] | undefined;
  isLoading: (folderId: string | null) => boolean;
  expanded: ReadonlySet<string>;
  /** The parent receiving a new-folder input row; undefined when no folder is being created. */
  creatingIn?: string | null;
  rootRow?: boolean;
  foldersOnly?: boolean;
}

export function flattenTree(input: FlattenInput): FlatRow[] {
  const groups = foldersByParent(input.folders);
  const rows: FlatRow[] = [];
  const visit = (parentId: string | null, depth: number) => {
    for (const folder of groups.get(parentId ?? ROOT_KEY) ?? []) {
      const open = input.expanded.has(folder.id);
      rows.push({ kind: 'folder', depth, folder, open });
      if (open) visit(folder.id, depth + 1);
    }
    if (input.creatingIn !== undefined && input.creatingIn === parentId) {
      rows.push({ kind: 'input', depth, parentId });
    }
    if (input.foldersOnly) return;
    const files = input.filesOf(parentId);
    if (files === undefined) {
      if (input.isLoading(parentId)) rows.push({ kind: 'loading', depth, parentId });
      return;
    }
    for (const file of byName(files, (entry) => entry.name)) rows.push({ kind: 'file', depth, file });
  };
  if (input.rootRow) {
    rows.push({ kind: 'root', depth: 0 });
    if (input.expanded.has(ROOT_KEY)) visit(null, 1);
  } else {
    visit(null, 0);
  }
  return rows;
}
