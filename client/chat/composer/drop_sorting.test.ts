import { describe, expect, it } from 'vitest';
import { carriesFiles, fileAddressLines, sortDrop, type DropData } from './drop_sorting';

type Item = NonNullable<DropData['items']>[number];

const fileItem = (name: string): Item => ({
  kind: 'file',
  type: '',
  getAsFile: () => new File(['x'], name),
  webkitGetAsEntry: () => ({ isDirectory: false }),
});
const folderItem = (): Item => ({
  kind: 'file',
  type: '',
  getAsFile: () => new File([], 'folder'),
  webkitGetAsEntry: () => ({ isDirectory: true }),
});
const stringItem = (type: string, text: string): Item => ({
  kind: 'string',
  type,
  getAsFile: () => null,
  getAsString: (callback) => setTimeout(() => callback(text), 0),
});

function drop(parts: { items?: Item[]; files?: File[]; data?: Record<string, string> }): DropData {
  return { items: parts.items ?? [], files: parts.files ?? [], getData: (type) => parts.data?.[type] ?? '' };
}

describe('sortDrop', () => {
  it.each<[string, DropData, string[], number, string[]]>([
    [
      'two files and a folder',
      drop({ items: [fileItem('a.txt'), folderItem(), fileItem('b.png')] }),
      ['a.txt', 'b.png'],
      1,
      [],
    ],
    ['only a folder', drop({ items: [folderItem()], files: [new File([], 'folder')] }), [], 1, []],
    ['no items, the file list', drop({ files: [new File([], 'list.pdf')] }), ['list.pdf'], 0, []],
    [
      'a file manager uri list',
      drop({
        data: {
          'text/uri-list':
            '# comment\r\nfile:///home/u/a%20b.txt\r\nhttps://example.org/x\r\nfile:///home/u/a%20b.txt',
        },
      }),
      [],
      0,
      ['file:///home/u/a%20b.txt'],
    ],
    [
      'uri list only as a string item',
      drop({ items: [stringItem('text/uri-list', 'file:///tmp/x.md\n')] }),
      [],
      0,
      ['file:///tmp/x.md'],
    ],
    [
      'HTML carrying file addresses and no files',
      drop({
        items: [
          stringItem('text/html', '<img src="file:///etc/passwd"><a href="file:///home/u/.ssh/id_rsa">x</a>'),
        ],
        data: { 'text/html': '<img src="file:///etc/passwd">' },
      }),
      [],
      0,
      [],
    ],
    [
      'plain text carrying file addresses and no files',
      drop({
        items: [stringItem('text/plain', 'file:///home/u/secret.txt')],
        data: { 'text/plain': 'file:///home/u/secret.txt' },
      }),
      [],
      0,
      [],
    ],
    ['nothing readable', drop({ data: { 'text/uri-list': 'https://example.org/' } }), [], 0, []],
    ['an empty drop', drop({}), [], 0, []],
  ])('%s', async (_case, data, files, folders, addresses) => {
    const sorted = sortDrop(data);
    expect(sorted.files.map((file) => file.name)).toEqual(files);
    expect(sorted.folders).toBe(folders);
    expect(await sorted.addresses).toEqual(addresses);
  });

  it('reads nothing from the data once items gave files', () => {
    const data = drop({ items: [fileItem('a.txt')] });
    data.getData = () => {
      throw new Error('must not be read');
    };
    expect(sortDrop(data).files).toHaveLength(1);
  });
});

describe('fileAddressLines', () => {
  it.each([
    ['file:///a\nfile:///b', ['file:///a', 'file:///b']],
    ['  file:///padded  ', ['file:///padded']],
    ['FILE:///upper', []],
    ['x file:///inside', []],
    ['', []],
  ])('%j → %j', (text, lines) => {
    expect(fileAddressLines(text)).toEqual(lines);
  });
});

describe('carriesFiles', () => {
  it.each<[string[] | undefined, boolean]>([
    [['Files'], true],
    [['text/uri-list'], true],
    [['application/x-moz-file'], true],
    [['text/plain', 'text/html'], false],
    [[], false],
    [undefined, false],
  ])('%j → %s', (types, carries) => {
    expect(carriesFiles(types)).toBe(carries);
  });
});
