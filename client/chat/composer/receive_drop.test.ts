import { describe, expect, it } from 'vitest';
import type { SortedDrop } from './drop_sorting';
import { receiveDrop, receiveHostDrop, type DropReceiver } from './receive_drop';

function receiver(readable: readonly string[]) {
  const log: string[] = [];
  const target: DropReceiver = {
    deliver: (files) => log.push(`files ${files.map((file) => file.name).join(',')}`),
    readAddresses: (addresses) =>
      Promise.resolve({
        files: addresses
          .filter((address) => readable.includes(address))
          .map((address) => new File([], address)),
        errors: [],
        unread: addresses.filter((address) => !readable.includes(address)),
      }),
    foldersSkipped: () => log.push('folders notice'),
    someUnreadable: () => log.push('unreadable notice'),
  };
  return { target, log };
}

const sorted = (files: string[], folders: number, addresses: string[]): SortedDrop => ({
  files: files.map((name) => new File([], name)),
  folders,
  addresses: Promise.resolve(addresses),
});

describe('receiveDrop', () => {
  it.each<[string, SortedDrop, string[], string[]]>([
    ['a folder and two files', sorted(['a', 'b'], 1, []), [], ['folders notice', 'files a,b']],
    ['only a folder', sorted([], 1, []), [], ['folders notice']],
    ['readable addresses', sorted([], 0, ['x', 'y']), ['x', 'y'], ['files x,y']],
    ['some unreadable', sorted([], 0, ['x', 'y']), ['y'], ['files y', 'unreadable notice']],
    ['none readable', sorted([], 0, ['x']), [], ['unreadable notice']],
    ['nothing at all', sorted([], 0, []), [], []],
  ])('%s', async (_case, drop, readable, expected) => {
    const { target, log } = receiver(readable);
    await receiveDrop(drop, target);
    expect(log).toEqual(expected);
  });
});

describe('receiveHostDrop', () => {
  it.each<[string, string[], string[], string[]]>([
    ['all readable', ['/h/a', '/h/b'], ['/h/a', '/h/b'], ['files /h/a,/h/b']],
    ['one readable of two: no notice', ['/h/a', '/etc/x'], ['/h/a'], ['files /h/a']],
    ['none readable', ['/etc/x'], [], ['unreadable notice']],
    ['no paths', [], [], []],
  ])('%s', async (_case, paths, readable, expected) => {
    const { target, log } = receiver(readable);
    await receiveHostDrop(paths, target);
    expect(log).toEqual(expected);
  });
});
