// How a file's folder path is shown in one line: the last two parts behind an ellipsis when it is deep, the
// whole path as the title. Paths may use slashes or backslashes.

export interface PathLabel {
  label: string;
  title: string;
  nested: boolean;
}

export function pathLabel(path: string | null | undefined, filename: string): PathLabel {
  const parts = (path ?? '').split(/[/\\]/).filter((part) => part !== '');
  if (parts.length < 2) return { label: filename, title: filename, nested: false };
  const title = parts.join('/');
  return { label: parts.length <= 2 ? title : `…/${parts.slice(-2).join('/')}`, title, nested: true };
}
