// Each artifact kind's label (a catalogue key) and the extension it is saved with; unknown kinds save as text.
const KINDS: Record<string, { label: string; extension: string }> = {
  html: { label: 'artifact.kind.html', extension: 'html' },
  markdown: { label: 'artifact.kind.markdown', extension: 'md' },
  svg: { label: 'artifact.kind.svg', extension: 'svg' },
  text: { label: 'artifact.kind.text', extension: 'txt' },
};

export function kindLabelKey(kind: string): string {
  return KINDS[kind]?.label ?? 'artifact.kind.text';
}

export function kindExtension(kind: string): string {
  return KINDS[kind]?.extension ?? 'txt';
}

/** The title without the characters file systems refuse, "artifact" when nothing is left, and the extension. */
export function artifactSaveName(title: string, kind: string): string {
  const name = title.replace(/[\\/:*?"<>|]/g, '-').trim() || 'artifact';
  return `${name}.${kindExtension(kind)}`;
}
