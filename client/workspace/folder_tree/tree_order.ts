// The order of folders and items: a natural collation in the default locale (digit runs by value, case and
// accents ignored). Array sorting is stable, so equal names keep the server's order.
import { ROOT_KEY, type TreeFolder } from './tree_model';

const collator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });

export function byName<T>(entries: readonly T[], name: (entry: T) => string): T[] {
  return [...entries].sort((a, b) => collator.compare(name(a), name(b)));
}

/** Folders grouped by parent key (the parent id, or the root key for the top level), each group ordered. */
export function foldersByParent(folders: readonly TreeFolder[]): Map<string, TreeFolder[]> {
  const groups = new Map<string, TreeFolder[]>();
  for (const folder of byName(folders, (entry) => entry.name)) {
    const key = folder.parentId ?? ROOT_KEY;
    const group = groups.get(key);
    if (group) group.push(folder);
    else groups.set(key, [folder]);
  }
  return groups;
}
