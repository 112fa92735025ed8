import { describe, expect, it } from 'vitest';
import type { ChatAsset } from '../conversations/records';
import { assetMeta, groupAssets } from './asset_groups';

const asset = (id: string, kind: ChatAsset['kind']): ChatAsset => ({
  id,
  kind,
  title: id,
  filename: id,
  mime: 'text/plain',
  size_bytes: 1,
  created_at: '2030-03-05T10:00:00Z',
  message_id: null,
  view: { source: 'files', id },
  download_url: `/files/${id}/download`,
});

describe('asset groups', () => {
  it.each([
    ['nothing', [], []],
    [
      'every kind, in group order whatever the list order',
      [asset('a1', 'artifact'), asset('f1', 'file'), asset('u1', 'attachment'), asset('f2', 'file')],
      [
        ['attachment', ['u1']],
        ['file', ['f1', 'f2']],
        ['artifact', ['a1']],
      ],
    ],
    ['empty groups left out', [asset('a1', 'artifact')], [['artifact', ['a1']]]],
  ] as const)('%s', (_name, assets, expected) => {
    expect(groupAssets(assets).map((group) => [group.kind, group.assets.map((item) => item.id)])).toEqual(
      expected,
    );
  });
});

describe('asset meta line', () => {
  it.each([
    ['size and day', '2030-03-05T10:00:00Z', '12 KB · 05 Mar'],
    ['a time that does not parse', 'yesterday', '12 KB'],
    ['no time', '', '12 KB'],
  ])('%s', (_name, created_at, expected) => {
    expect(assetMeta('12 KB', created_at, 'en-GB')).toBe(expected);
  });
});
