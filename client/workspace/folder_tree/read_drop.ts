// The files of a drop with their relative paths: plain files first, then dropped folders walked depth-first in
// drop order. Entries that cannot be read are left out rather than failing the whole drop.
import type { PickedFile } from './ingest_filter';

interface EntryLike {
  isFile: boolean;
  isDirectory: boolean;
  name: string;
}
interface FileEntryLike extends EntryLike {
  file: (success: (file: File) => void, failure?: (error: unknown) => void) => void;
}
interface DirectoryEntryLike extends EntryLike {
  createReader: () => {
    readEntries: (success: (entries: EntryLike[]) => void, failure?: (error: unknown) => void) => void;
  };
}

function fileOf(entry: FileEntryLike): Promise<File | null> {
  return new Promise((resolve) => {
    try {
      entry.file(resolve, () => resolve(null));
    } catch {
      resolve(null);
    }
  });
}

async function childrenOf(entry: DirectoryEntryLike): Promise<EntryLike[]> {
  const reader = entry.createReader();
  const children: EntryLike[] = [];
  // A directory reader hands its entries over in chunks until one comes back empty.
  for (;;) {
    const chunk = await new Promise<EntryLike[]>((resolve) => {
      try {
        reader.readEntries(resolve, () => resolve([]));
      } catch {
        resolve([]);
      }
    });
    if (chunk.length === 0) return children;
    children.push(...chunk);
  }
}

async function walk(entry: EntryLike, parentPath: string, out: PickedFile[]): Promise<void> {
  const path = parentPath ? `${parentPath}/${entry.name}` : entry.name;
  if (entry.isFile) {
    const file = await fileOf(entry as FileEntryLike);
    if (file) out.push({ file, relativePath: path });
  } else if (entry.isDirectory) {
    for (const child of await childrenOf(entry as DirectoryEntryLike)) await walk(child, path, out);
  }
}

function plainPicked(file: File): PickedFile {
  return { file, relativePath: file.webkitRelativePath || file.name };
}

export async function readDrop(data: DataTransfer): Promise<PickedFile[]> {
  const plain: File[] = [];
  const entries: EntryLike[] = [];
  for (const item of Array.from(data.items)) {
    if (item.kind !== 'file') continue;
    const entry = item.webkitGetAsEntry?.() as EntryLike | null | undefined;
    if (entry) {
      entries.push(entry);
      continue;
    }
    const file = item.getAsFile();
    if (file) plain.push(file);
  }
  if (entries.length === 0 && plain.length === 0) plain.push(...Array.from(data.files));
  const picked = plain.map(plainPicked);
  for (const entry of entries) await walk(entry, '', picked);
  return picked;
}
