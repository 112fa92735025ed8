// What a drop on the chat view carries: files to attach, folders to refuse, or file addresses for the desktop
// host to read. Addresses come only from the drag's own file list and its "text/uri-list" entries, which is what
// a file manager provides; a "file://" address inside dragged HTML or text is content, not a file the user chose
// to share, so it is never read.

/** The drag types that may bring files. */
export const FILE_DRAG_TYPES: readonly string[] = ['Files', 'text/uri-list', 'application/x-moz-file'];

export function carriesFiles(types: readonly string[] | undefined): boolean {
  return (types ?? []).some((type) => FILE_DRAG_TYPES.includes(type));
}

interface DroppedItem {
  kind: string;
  type: string;
  getAsFile(): File | null;
  getAsString?(callback: (text: string) => void): void;
  webkitGetAsEntry?(): { isDirectory: boolean } | null;
}

/** The parts of a drop's data that the sorting reads; a DataTransfer has them all. */
export interface DropData {
  items?: ArrayLike<DroppedItem> | null;
  files?: ArrayLike<File> | null;
  getData(type: string): string;
}

export interface SortedDrop {
  files: File[];
  folders: number;
  /** "file://" addresses still to be read through the host. */
  addresses: Promise<string[]>;
}

const FILE_ADDRESS = 'file://';
const URI_LIST = 'text/uri-list';

export function fileAddressLines(text: string): string[] {
  const lines = text.split(/\r?\n|\r/).map((line) => line.trim());
  return [...new Set(lines.filter((line) => line.startsWith(FILE_ADDRESS)))];
}

/** Must run during the drop event itself: the browser empties the data once the event has been handled. */
export function sortDrop(data: DropData): SortedDrop {
  const items = Array.from(data.items ?? []);
  const files: File[] = [];
  let folders = 0;
  for (const item of items) {
    if (item.kind !== 'file') continue;
    if (item.webkitGetAsEntry?.()?.isDirectory) {
      folders += 1;
      continue;
    }
    const file = item.getAsFile();
    if (file) files.push(file);
  }
  if (files.length > 0 || folders > 0) return { files, folders, addresses: Promise.resolve([]) };

  const listed = Array.from(data.files ?? []);
  if (listed.length > 0) return { files: listed, folders: 0, addresses: Promise.resolve([]) };

  const fromUriList = fileAddressLines(safeGetData(data, URI_LIST));
  if (fromUriList.length > 0) return { files: [], folders: 0, addresses: Promise.resolve(fromUriList) };

  const uriItems = items.filter((item) => item.kind === 'string' && item.type === URI_LIST);
  const texts = uriItems.map(
    (item) =>
      new Promise<string>((resolve) => {
        if (typeof item.getAsString === 'function') item.getAsString((text) => resolve(text));
        else resolve('');
      }),
  );
  return {
    files: [],
    folders: 0,
    addresses: Promise.all(texts).then((all) => fileAddressLines(all.join('\n'))),
  };
}

function safeGetData(data: DropData, type: string): string {
  try {
    return data.getData(type) ?? '';
  } catch {
    return '';
  }
}
