// Which icon an asset row shows, chosen from its MIME type in a fixed order: a type may match several rules
// (a word-processing type contains "xml"), and the first one wins.
export type AssetIconKind = 'image' | 'spreadsheet' | 'code' | 'archive' | 'document' | 'file';

const includesAny = (text: string, words: readonly string[]) => words.some((word) => text.includes(word));

export function assetIconKind(mime: string): AssetIconKind {
  // Parameters such as a character set say nothing about the kind.
  const type = (mime.split(';')[0] ?? '').trim().toLowerCase();
  if (type.startsWith('image/')) return 'image';
  if (type === 'text/csv' || includesAny(type, ['sheet', 'excel'])) return 'spreadsheet';
  if (type === 'text/html' || includesAny(type, ['svg', 'json', 'xml'])) return 'code';
  if (includesAny(type, ['zip', 'compressed'])) return 'archive';
  if (type === 'application/pdf' || type.startsWith('text/') || type.includes('word')) return 'document';
  return 'file';
}
