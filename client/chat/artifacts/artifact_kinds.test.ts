import { describe, expect, it } from 'vitest';
import { artifactSaveName, kindLabelKey } from './artifact_kinds';

describe('save name', () => {
  it.each([
    ['Overview page', 'html', 'Overview page.html'],
    ['Notes', 'markdown', 'Notes.md'],
    ['Chart', 'svg', 'Chart.svg'],
    ['Plain', 'text', 'Plain.txt'],
    ['Unknown kind', 'video', 'Unknown kind.txt'],
    ['a/b\\c:d*e?f"g<h>i|j', 'html', 'a-b-c-d-e-f-g-h-i-j.html'],
    ['  padded  ', 'text', 'padded.txt'],
    ['', 'html', 'artifact.html'],
    ['   ', 'markdown', 'artifact.md'],
    // Replaced characters count as text, so a title of them alone keeps its dashes.
    ['/:*', 'svg', '---.svg'],
    ['Отчёт ծ', 'text', 'Отчёт ծ.txt'],
  ])('%j as %s → %j', (title, kind, expected) => {
    expect(artifactSaveName(title, kind)).toBe(expected);
  });
});

describe('kind label', () => {
  it.each([
    ['html', 'artifact.kind.html'],
    ['markdown', 'artifact.kind.markdown'],
    ['svg', 'artifact.kind.svg'],
    ['text', 'artifact.kind.text'],
    ['video', 'artifact.kind.text'],
  ])('%s → %s', (kind, key) => {
    expect(kindLabelKey(kind)).toBe(key);
  });
});
