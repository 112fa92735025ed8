// Which drops a tree takes: outside files only when it has a file-drop handler; its own rows only when it has a
// move handler, never onto a disabled folder, into the dragged folder's own subtree or onto its current parent.
import { TREE_DATA_TYPE, type DragPayload, type TreeFolder } from './tree_model';

/** The folder and every folder below it. */
export function folderSubtree(folders: readonly TreeFolder[], rootId: string): Set<string> {
  const found = new Set([rootId]);
  for (let grew = true; grew;) {
    grew = false;
    for (const folder of folders) {
      if (folder.parentId !== null && found.has(folder.parentId) && !found.has(folder.id)) {
        found.add(folder.id);
        grew = true;
      }
    }
  }
  return found;
}

export interface DropContext {
  /** The drag's data types. */
  types: readonly string[];
  hasFileDrop: boolean;
  hasMove: boolean;
  disabled: ReadonlySet<string>;
  folders: readonly TreeFolder[];
  /** The tree row being dragged, when the drag started in this tree. */
  dragged: DragPayload | null;
}

/** Whether a drop on `target` (a folder id, null for the top level) is taken. */
export function acceptsDrop(target: string | null, context: DropContext): boolean {
  if (context.types.includes('Files')) return context.hasFileDrop;
  if (!context.hasMove || !context.types.includes(TREE_DATA_TYPE)) return false;
  if (target !== null && context.disabled.has(target)) return false;
  const dragged = context.dragged;
  if (dragged?.kind !== 'folder') return true;
  if (target !== null && folderSubtree(context.folders, dragged.id).has(target)) return false;
  const current = context.folders.find((folder) => folder.id === dragged.id);
  return current === undefined || current.parentId !== target;
}

/** The payload of a drop, or null when it is not one of ours. */
export function parsePayload(text: string): DragPayload | null {
  try {
    const value: unknown = JSON.parse(text);
    if (typeof value !== 'object' || value === null) return null;
    const { kind, id } = value as Record<string, unknown>;
    if (typeof id !== 'string' || (kind !== 'folder' && kind !== 'file')) return null;
    return { kind, id };
  } catch {
    return null;
  }
}
