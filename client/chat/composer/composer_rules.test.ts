import { describe, expect, it } from 'vitest';
import type { AttachmentEntry, AttachmentStatus } from './attachment_entry';
import { entryKey, fieldHeight, isSendable } from './composer_rules';

const entry = (status: AttachmentStatus): AttachmentEntry => ({
  key: status,
  filename: 'a.txt',
  size_bytes: 1,
  mime: 'text/plain',
  status,
});

describe('isSendable', () => {
  it.each<[string, string, AttachmentStatus[], boolean, boolean]>([
    ['text alone', 'hello', [], false, true],
    ['blanks only', ' \n\t ', [], false, false],
    ['empty', '', [], false, false],
    ['text while an upload runs', 'hello', ['ready', 'uploading'], false, false],
    ['text after the upload failed', 'hello', ['error'], false, true],
    ['text with ready files', 'hello', ['ready', 'ready'], false, true],
    ['text while the answer streams', 'hello', [], true, false],
    ['files but no text', '', ['ready'], false, false],
  ])('%s', (_case, draft, statuses, streaming, sendable) => {
    expect(isSendable(draft, statuses.map(entry), streaming)).toBe(sendable);
  });
});

describe('entryKey', () => {
  it.each([
    [
      'report.pdf',
      2048,
      1_700_000_000_000,
      [0, 0.5, 0.99, 0.1, 0.2, 0.3],
      'report.pdf-2048-1700000000000-0iz37a',
    ],
    ['файл с пробелом.txt', 0, 5, [0, 0, 0, 0, 0, 0], 'файл с пробелом.txt-0-5-000000'],
  ])('%s of %s bytes at %s', (name, size, now, randoms, key) => {
    const values = [...randoms];
    expect(entryKey({ name, size }, now, () => values.shift()!)).toBe(key);
  });

  it('differs for the same file added twice in one millisecond', () => {
    const keys = new Set(Array.from({ length: 50 }, () => entryKey({ name: 'a', size: 1 }, 7, Math.random)));
    expect(keys.size).toBe(50);
  });
});

describe('fieldHeight', () => {
  it.each([
    ['one line on a desktop', 42, 22, false, 42, false],
    ['desktop stops at 240', 600, 22, false, 240, true],
    ['desktop exactly at 240', 240, 22, false, 240, false],
    ['phone with 24 px lines stops at 164', 400, 24, true, 164, true],
    ['phone below its limit', 120, 24, true, 120, false],
    ['phone with unreadable line height uses 22 px', 400, Number.NaN, true, 152, true],
    ['phone with fractional lines rounds', 400, 22.5, true, 155, true],
    ['phone with zero line height uses 22 px', 400, 0, true, 152, true],
  ])('%s', (_case, content, line, phone, height, scrolls) => {
    expect(fieldHeight(content, line, phone)).toEqual({ height, scrolls });
  });
});
