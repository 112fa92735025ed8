import { describe, expect, it } from 'vitest';
import { cutBatches } from './batches';
import { parseExpanded } from './expanded_set';
import { extensionOf, filterIngest, matchesGlob, type PickedFile } from './ingest_filter';
import type { IngestLimits } from './tree_model';

const KB = 1024;
const MIB = 1024 * 1024;

function picked(relativePath: string, size = 10): PickedFile {
  const file = new File([], relativePath.split('/').at(-1) ?? relativePath);
  Object.defineProperty(file, 'size', { value: size });
  return { file, relativePath };
}

const limits: IngestLimits = {
  skip_dirs: ['build', 'Node_Modules'],
  skip_globs: ['*.lock', 'gen-*', '?.tmp', 'a.b'],
  binary_extensions: ['.PNG', '.bin'],
  max_depth: 3,
  max_file_bytes: 100,
};

describe('ingest filter', () => {
  it.each<[string, number, string | null, string?]>([
    ['docs/a/b.md', 10, null],
    ['a/b/c/d.png', 0, 'tooDeep', '3'],
    ['x/build/y.md', 10, 'skipDir', 'build/'],
    ['node_modules/y.md', 10, 'skipDir', 'node_modules/'],
    ['src/gen-api/y.md', 10, 'skipDir', 'gen-api/'],
    ['src/build', 10, null],
    ['yarn.LOCK', 10, 'skipGlob', '*.lock'],
    ['x.tmp', 10, 'skipGlob', '?.tmp'],
    ['axb', 10, null],
    ['photo.PNG', 10, 'binary', '.png'],
    ['.env', 10, null],
    ['.png', 10, null],
    ['big.md', 101, 'tooLarge', '100'],
    ['empty.md', 0, 'empty', ''],
    ['dir\\sub\\deeper\\x.md', 10, 'tooDeep', '3'],
  ])('%s (%i bytes) → %s', (path, size, code, detail) => {
    const { kept, skipped } = filterIngest([picked(path, size)], limits);
    if (code === null) {
      expect(skipped).toEqual([]);
      expect(kept).toHaveLength(1);
    } else {
      expect(skipped).toEqual([{ path, code, detail }]);
    }
  });

  it('keeps everything when the limits are missing', () => {
    expect(filterIngest([picked('empty.md', 0)], null).kept).toHaveLength(1);
  });

  it.each([
    ['*.min.js', 'app.MIN.js', true],
    ['*.min.js', 'app.min.js.map', false],
    ['[ab].md', '[ab].md', true],
    ['[ab].md', 'a.md', false],
    ['(x)+', '(x)+', true],
    ['?', 'ё', true],
    ['*a*b', 'xaxb', true],
  ])('glob %s on %s → %s', (glob, segment, expected) => {
    expect(matchesGlob(glob, segment)).toBe(expected);
  });

  it.each([
    ['.env', ''],
    ['photo.PNG', '.png'],
    ['archive.tar.GZ', '.gz'],
    ['noext', ''],
  ])('extension of %s is "%s"', (name, extension) => {
    expect(extensionOf(name)).toBe(extension);
  });
});

describe('batches', () => {
  const sizes = (list: number[]) => list.map((size) => ({ file: { size } }));
  it.each<[string, number[], number[]]>([
    ['120 files of 1 KB', Array<number>(120).fill(KB), [50, 50, 20]],
    ['15 MiB and 10 MiB', [15 * MIB, 10 * MIB], [1, 1]],
    ['exactly 20 MiB together', [10 * MIB, 10 * MIB], [2]],
    ['a file above 20 MiB alone', [KB, 25 * MIB, KB], [1, 1, 1]],
    ['nothing', [], []],
  ])('%s', (_, list, expected) => {
    expect(cutBatches(sizes(list)).map((batch) => batch.length)).toEqual(expected);
  });
});

describe('stored expanded set', () => {
  it.each<[string | null, string[]]>([
    ['{"a":1}', []],
    ['[1, "x"]', ['x']],
    ['["a","b"]', ['a', 'b']],
    ['not json', []],
    [null, []],
    ['"a"', []],
  ])('%s', (text, expected) => {
    expect([...parseExpanded(text)]).toEqual(expected);
  });
});
