import { beforeEach, describe, expect, it } from 'vitest';
import { buildApiUrl, buildExportUrl, type Query } from './api_url';
import { setTestSession } from './test_session';

beforeEach(() => setTestSession({ url: 'https://core.test/' }));

describe('buildApiUrl', () => {
  it.each<[string, string, string | undefined, Query | undefined, string]>([
    [
      'session address loses its "/"',
      '/kb',
      undefined,
      { q: '', limit: 10, offset: null },
      'https://core.test/api/v1/kb?limit=10',
    ],
    ['path without leading "/"', 'kb/items', undefined, undefined, 'https://core.test/api/v1/kb/items'],
    [
      'prefix is not doubled',
      '/api/v1/files/9/download',
      undefined,
      undefined,
      'https://core.test/api/v1/files/9/download',
    ],
    [
      'prefix without leading "/" is not doubled',
      'api/v1/x',
      undefined,
      undefined,
      'https://core.test/api/v1/x',
    ],
    [
      'given base with several "/"',
      '/health',
      'http://10.0.0.5:8787///',
      undefined,
      'http://10.0.0.5:8787/api/v1/health',
    ],
    ['empty base falls back to the session', '/health', '', undefined, 'https://core.test/api/v1/health'],
    [
      'lists joined with ","',
      '/kb',
      undefined,
      { ids: ['a', 'b', 'c'] },
      'https://core.test/api/v1/kb?ids=a%2Cb%2Cc',
    ],
    [
      'spaces as "+", reserved characters encoded',
      '/search',
      undefined,
      { q: 'a b&c=d#e' },
      'https://core.test/api/v1/search?q=a+b%26c%3Dd%23e',
    ],
    [
      'Cyrillic and Armenian text',
      '/search',
      undefined,
      { q: 'мир Բարեւ' },
      'https://core.test/api/v1/search?q=%D0%BC%D0%B8%D1%80+%D4%B2%D5%A1%D6%80%D5%A5%D6%82',
    ],
    [
      '0 and false are values, kept in order',
      '/x',
      undefined,
      { z: 0, a: false, m: true },
      'https://core.test/api/v1/x?z=0&a=false&m=true',
    ],
    [
      'only empty values: no "?"',
      '/x',
      undefined,
      { a: null, b: undefined, c: '', d: [] },
      'https://core.test/api/v1/x',
    ],
  ])('%s', (_name, path, base, query, expected) => {
    expect(buildApiUrl(path, base, query)).toBe(expected);
  });

  it('reads the session address at every call', async () => {
    expect(buildApiUrl('/me')).toBe('https://core.test/api/v1/me');
    await setTestSession({ url: 'http://other.test:9000' });
    expect(buildApiUrl('/me')).toBe('http://other.test:9000/api/v1/me');
  });

  it('is a bare path when there is no address at all', async () => {
    await setTestSession({ url: '' });
    expect(buildApiUrl('/me', undefined, { a: 1 })).toBe('/api/v1/me?a=1');
  });
});

describe('buildExportUrl', () => {
  it.each([
    [
      '/admin/usage/export',
      { from: '2026-01-01', to: '' },
      'https://core.test/api/v1/admin/usage/export?from=2026-01-01',
    ],
    ['/api/v1/admin/audit/export', undefined, 'https://core.test/api/v1/api/v1/admin/audit/export'],
  ])('always adds the prefix: %s', (path, query, expected) => {
    expect(buildExportUrl(path, query)).toBe(expected);
  });
});
