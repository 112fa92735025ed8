import { describe, expect, it } from 'vitest';
import { acceptsDrop, parsePayload, type DropContext } from './drop_rules';
import { flattenTree, type FlattenInput } from './flatten';
import {
  outdatesOwner,
  ROOT_KEY,
  TREE_DATA_TYPE,
  type FlatRow,
  type ItemStatus,
  type StoredItem,
  type TreeFile,
  type TreeFolder,
} from './tree_model';
import { byName } from './tree_order';

const folder = (id: string, parentId: string | null, name = id): TreeFolder => ({ id, parentId, name });
const file = (id: string, folderId: string | null, name = id): TreeFile => ({ id, folderId, name });

describe('ordering', () => {
  it.each([
    [
      ['file10', 'File2', 'file1'],
      ['file1', 'File2', 'file10'],
    ],
    [
      ['b', 'Á', 'a'],
      ['Á', 'a', 'b'],
    ],
    [
      ['x 2', 'x 11', 'x 1'],
      ['x 1', 'x 2', 'x 11'],
    ],
    [
      ['émile', 'Emile', 'emile'],
      ['émile', 'Emile', 'emile'],
    ],
  ])('%j sorts as %j, equal names in server order', (names, expected) => {
    expect(byName(names, (name) => name)).toEqual(expected);
  });
});

/** One line per row: indentation by depth, then the kind and its subject. */
function outline(rows: FlatRow[]): string[] {
  return rows.map((row) => {
    const subject =
      row.kind === 'folder'
        ? `${row.folder.name}${row.open ? '/' : '+'}`
        : row.kind === 'file'
          ? row.file.name
          : row.kind === 'root'
            ? 'root'
            : `${row.kind}@${row.parentId ?? 'top'}`;
    return `${'  '.repeat(row.depth)}${subject}`;
  });
}

describe('flattening', () => {
  const folders = [folder('b', null, 'B'), folder('a', null, 'A'), folder('a1', 'a', 'A1')];
  const files: Record<string, TreeFile[]> = {
    top: [file('t2', null, 'top 10'), file('t1', null, 'top 9')],
    a: [file('af', 'a', 'inside')],
  };
  const base = (over: Partial<FlattenInput>): FlattenInput => ({
    folders,
    filesOf: (id) => files[id ?? 'top'],
    isLoading: () => false,
    expanded: new Set(),
    ...over,
  });

  it.each<[string, Partial<FlattenInput>, string[]]>([
    ['closed folders, then top-level files in order', {}, ['A+', 'B+', 'top 9', 'top 10']],
    [
      'an open folder: subfolders, then the input, then its files',
      { expanded: new Set(['a']), creatingIn: 'a' },
      ['A/', '  A1+', '  input@a', '  inside', 'B+', 'top 9', 'top 10'],
    ],
    [
      'an unloaded folder that loads shows a loading row',
      { expanded: new Set(['b']), isLoading: (id) => id === 'b' },
      ['A+', 'B/', '  loading@b', 'top 9', 'top 10'],
    ],
    [
      'an unloaded folder that is not loading shows nothing',
      { expanded: new Set(['b']) },
      ['A+', 'B/', 'top 9', 'top 10'],
    ],
    [
      'stale expanded ids change nothing',
      { expanded: new Set(['gone', 'a1']) },
      ['A+', 'B+', 'top 9', 'top 10'],
    ],
    ['folders only', { expanded: new Set(['a']), foldersOnly: true }, ['A/', '  A1+', 'B+']],
    ['a closed root row hides everything', { rootRow: true }, ['root']],
    [
      'an open root row shifts the top level one step in',
      { rootRow: true, expanded: new Set([ROOT_KEY]), creatingIn: null },
      ['root', '  A+', '  B+', '  input@top', '  top 9', '  top 10'],
    ],
  ])('%s', (_, over, expected) => {
    expect(outline(flattenTree(base(over)))).toEqual(expected);
  });
});

describe('drop acceptance', () => {
  // a ⊃ a1 ⊃ a2; b at the top
  const folders = [folder('a', null), folder('a1', 'a'), folder('a2', 'a1'), folder('b', null)];
  const tree = [TREE_DATA_TYPE, 'text/plain'];
  const context = (over: Partial<DropContext>): DropContext => ({
    types: tree,
    hasFileDrop: true,
    hasMove: true,
    disabled: new Set(),
    folders,
    dragged: { kind: 'folder', id: 'a1' },
    ...over,
  });

  it.each<[string, string | null, Partial<DropContext>, boolean]>([
    ['outside files with a file-drop handler', 'a2', { types: ['Files'] }, true],
    ['outside files without one', 'b', { types: ['Files'], hasFileDrop: false }, false],
    ['a tree row without a move handler', 'b', { hasMove: false }, false],
    ['a foreign drag', 'b', { types: ['text/plain'] }, false],
    ['a folder onto itself', 'a1', {}, false],
    ['a folder into its own descendant', 'a2', {}, false],
    ['a folder onto its current parent', 'a', {}, false],
    ['a top-level folder onto the top level', null, { dragged: { kind: 'folder', id: 'b' } }, false],
    ['a folder onto another branch', 'b', {}, true],
    ['a nested folder to the top level', null, {}, true],
    ['onto a disabled folder', 'b', { disabled: new Set(['b']) }, false],
    ['an item onto its own folder is sent', 'a', { dragged: { kind: 'file', id: 'f' } }, true],
    ['a drag from elsewhere carrying our type', 'a2', { dragged: null }, true],
  ])('%s', (_, target, over, accepted) => {
    expect(acceptsDrop(target, context(over))).toBe(accepted);
  });

  it.each([
    ['{"kind":"folder","id":"x"}', { kind: 'folder', id: 'x' }],
    ['{"kind":"file","id":"7"}', { kind: 'file', id: '7' }],
    ['{"kind":"other","id":"x"}', null],
    ['{"kind":"file","id":7}', null],
    ['["file","x"]', null],
    ['null', null],
    ['not json', null],
  ])('payload %s', (text, expected) => {
    expect(parsePayload(text)).toEqual(expected);
  });
});

describe('owner record after an item list answer', () => {
  const items = (...statuses: ItemStatus[]): StoredItem[] =>
    statuses.map((status, index) => ({
      id: `d${index}`,
      folder_id: null,
      filename: `d${index}.md`,
      size_bytes: 1,
      status,
    }));

  it.each([
    ['first answer', undefined, items('embedding'), false],
    ['last item settles ready', items('ready', 'embedding'), items('ready', 'ready'), true],
    ['last item settles in error', items('parsing'), items('error'), true],
    ['last item is skipped', items('queued'), items('skipped'), true],
    ['one of two settles', items('queued', 'embedding'), items('ready', 'embedding'), false],
    ['still in progress', items('queued'), items('parsing'), false],
    ['nothing was in progress', items('ready', 'error'), items('ready', 'error'), false],
    ['an item came', items('ready'), items('ready', 'queued'), true],
    ['an item went', items('ready', 'ready'), items('ready'), true],
    ['emptied', items('embedding'), [], true],
  ])('%s → %s', (_, before, after, expected) => {
    expect(outdatesOwner(before, after)).toBe(expected);
  });
});
