import { describe, expect, it, vi } from 'vitest';
import { addressToPath, nameOfPath, NOT_DESKTOP, readFileAddresses } from './file_addresses';

describe('addressToPath', () => {
  it.each([
    ['file:///home/u/a%20b.txt', '/home/u/a b.txt'],
    ['file:///C:/Users/u/report.pdf', 'C:/Users/u/report.pdf'],
    ['file:///c%3A/x.txt', 'c:/x.txt'],
    ['file:///home/u/%D1%84%D0%B0%D0%B9%D0%BB.md', '/home/u/файл.md'],
    ['/home/u/100%.txt', '/home/u/100%.txt'],
    ['/home/u/plain path.txt', '/home/u/plain path.txt'],
  ])('%s → %s', (address, path) => {
    expect(addressToPath(address)).toBe(path);
  });
});

describe('nameOfPath', () => {
  it.each([
    ['/home/u/a.txt', 'a.txt'],
    ['C:\\Users\\u\\b.png', 'b.png'],
    ['/home/u/', 'file'],
    ['', 'file'],
  ])('%s → %s', (path, name) => {
    expect(nameOfPath(path)).toBe(name);
  });
});

describe('readFileAddresses', () => {
  it('reads what the host allows, typed by extension, and collects the rest as errors', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const host = {
      readFile: (path: string) =>
        path.endsWith('.png')
          ? Promise.resolve(new Uint8Array([1, 2, 3]))
          : Promise.reject('outside the read scope'),
    };
    const result = await readFileAddresses(
      ['file:///home/u/shot.png', 'file:///etc/shadow', 'file:///home/u/%E0%A4%A'],
      host,
    );
    expect(result.files.map((file) => [file.name, file.type, file.size])).toEqual([
      ['shot.png', 'image/png', 3],
    ]);
    expect(result.errors).toEqual([
      '/etc/shadow: outside the read scope',
      'file:///home/u/%E0%A4%A: URI malformed',
    ]);
    expect(result.unread).toEqual(['/etc/shadow', 'file:///home/u/%E0%A4%A']);
    expect(warn).toHaveBeenCalledOnce();
  });

  it('reads nothing in a browser', async () => {
    expect(await readFileAddresses(['file:///home/u/a.txt'], null)).toEqual({
      files: [],
      errors: [NOT_DESKTOP],
      unread: ['file:///home/u/a.txt'],
    });
  });
});
