import { describe, expect, it } from 'vitest';
import { parseArtifact, shareStateOf } from './artifact_record';
import type { ArtifactRecord } from '../conversations/records';

const RESULT = {
  artifact_id: 'a1',
  title: 'Dashboard',
  kind: 'html',
  download_url: '/api/v1/artifacts/a1/download',
  view: { id: 'a1' },
};

const PARSED = {
  ...RESULT,
  version: 1,
  view: { source: 'artifacts', id: 'a1' },
  share_path: '',
  share_url: null,
  visibility: 'private',
};

describe('artifact of a tool result', () => {
  it.each([
    ['the least a card needs, with every default', RESULT, PARSED],
    [
      'every field given',
      {
        ...RESULT,
        version: 3,
        view: { source: 'custom', id: 'v' },
        share_path: '/s/t',
        share_url: 'https://x/s/t',
        visibility: 'link',
      },
      {
        ...PARSED,
        version: 3,
        view: { source: 'custom', id: 'v' },
        share_path: '/s/t',
        share_url: 'https://x/s/t',
        visibility: 'link',
      },
    ],
    ['a version that is not a number', { ...RESULT, version: '2' }, PARSED],
    ['a share path that is not text', { ...RESULT, share_path: 7, share_url: 7 }, PARSED],
    ['an unknown visibility', { ...RESULT, visibility: 'public' }, PARSED],
    ['no download_url', { ...RESULT, download_url: undefined }, null],
    ['a download_url that is not text', { ...RESULT, download_url: 5 }, null],
    ['a view without an id', { ...RESULT, view: { source: 'artifacts' } }, null],
    ['a view id that is a number', { ...RESULT, view: { id: 7 } }, null],
    ['no view', { ...RESULT, view: null }, null],
    ['no title', { ...RESULT, title: undefined }, null],
    ['a list', [RESULT], null],
    ['text', 'a1', null],
    ['null', null, null],
  ])('%s', (_name, result, expected) => {
    expect(parseArtifact(result)).toEqual(expected);
  });
});

describe('share state from the server', () => {
  const record = (fields: Partial<Record<keyof ArtifactRecord, unknown>>) =>
    ({ ...RESULT, ...fields }) as unknown as ArtifactRecord;
  it.each([
    [
      'a complete record',
      record({
        visibility: 'link',
        expires_at: '2030-01-01T00:00:00.000Z',
        share_path: '/p',
        share_url: 'https://x/p',
      }),
      { visibility: 'link', expiresAt: '2030-01-01T00:00:00.000Z', sharePath: '/p', shareUrl: 'https://x/p' },
    ],
    [
      'a record missing the sharing fields',
      record({}),
      { visibility: 'private', expiresAt: null, sharePath: '', shareUrl: null },
    ],
  ])('%s', (_name, given, expected) => {
    expect(shareStateOf(given)).toEqual(expected);
  });
});
