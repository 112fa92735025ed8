import { describe, expect, it } from 'vitest';
import { mimeTypeForName } from './mime_types';

describe('mimeTypeForName', () => {
  it.each([
    ['shot.png', 'image/png'],
    ['PHOTO.JPG', 'image/jpeg'],
    ['a.jpeg', 'image/jpeg'],
    ['anim.gif', 'image/gif'],
    ['x.webp', 'image/webp'],
    ['x.bmp', 'image/bmp'],
    ['x.avif', 'image/avif'],
    ['logo.svg', 'image/svg+xml'],
    ['report.pdf', 'application/pdf'],
    ['notes.txt', 'text/plain'],
    ['README.md', 'text/markdown'],
    ['table.csv', 'text/csv'],
    ['data.json', 'application/json'],
    ['page.html', 'text/html'],
    ['archive.tar.gz', ''],
    ['page.htm', ''],
    ['Makefile', ''],
    ['trailing.', ''],
    ['.png', 'image/png'],
    ['x.constructor', ''],
    ['x.__proto__', ''],
    ['отчёт.PDF', 'application/pdf'],
  ])('%s → %j', (name, type) => {
    expect(mimeTypeForName(name)).toBe(type);
  });
});
