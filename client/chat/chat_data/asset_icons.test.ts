import { describe, expect, it } from 'vitest';
import { assetIconKind } from './asset_icons';

describe('asset icon by MIME type', () => {
  it.each([
    ['image/png', 'image'],
    ['image/svg+xml', 'image'],
    ['text/csv', 'spreadsheet'],
    ['application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', 'spreadsheet'],
    ['application/vnd.ms-excel', 'spreadsheet'],
    ['text/html', 'code'],
    ['application/json', 'code'],
    ['application/xml', 'code'],
    // Contains both "word" and "xml": the code rule comes first.
    ['application/vnd.openxmlformats-officedocument.wordprocessingml.document', 'code'],
    ['application/zip', 'archive'],
    ['application/x-7z-compressed', 'archive'],
    ['application/pdf', 'document'],
    ['text/plain', 'document'],
    ['text/markdown', 'document'],
    ['text/html; charset=utf-8', 'code'],
    [' Text/Plain ; charset=utf-8', 'document'],
    ['application/msword', 'document'],
    ['TEXT/CSV', 'spreadsheet'],
    ['application/octet-stream', 'file'],
    ['', 'file'],
  ])('%j → %s', (mime, expected) => {
    expect(assetIconKind(mime)).toBe(expected);
  });
});
