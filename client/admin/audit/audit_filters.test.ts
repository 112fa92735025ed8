import { describe, expect, it } from 'vitest';
import {
  auditExportQuery,
  auditFilter,
  auditOffset,
  auditRange,
  kindTone,
  withAuditFilter,
  withAuditOffset,
} from './audit_filters';

describe('audit offset from the address', () => {
  it.each<[string, string, number]>([
    ['absent', '', 0],
    ['a page', 'offset=100', 100],
    ['not a number', 'offset=abc', 0],
    ['negative', 'offset=-50', 0],
    ['empty', 'offset=', 0],
    ['blank', 'offset=%20', 0],
    ['infinite', 'offset=Infinity', 0],
    ['a fraction is cut to whole entries', 'offset=50.7', 50],
  ])('%s', (_name, search, offset) => {
    expect(auditOffset(new URLSearchParams(search))).toBe(offset);
  });
});

describe('audit address changes', () => {
  it.each<[string, string, () => URLSearchParams, string]>([
    [
      'a filter change returns to the first page',
      'kind=login&offset=100',
      () => withAuditFilter(new URLSearchParams('kind=login&offset=100'), 'kind', 'admin_action'),
      'kind=admin_action',
    ],
    [
      'an emptied filter leaves the address, and the page too',
      'kind=login&q=x&offset=50',
      () => withAuditFilter(new URLSearchParams('kind=login&q=x&offset=50'), 'q', ''),
      'kind=login',
    ],
    [
      'offset 0 removes the parameter',
      'kind=login&offset=50',
      () => withAuditOffset(new URLSearchParams('kind=login&offset=50'), 0),
      'kind=login',
    ],
    [
      'another page keeps the filters',
      'user_id=u1',
      () => withAuditOffset(new URLSearchParams('user_id=u1'), 150),
      'user_id=u1&offset=150',
    ],
  ])('%s', (_name, _before, change, after) => {
    expect(change().toString()).toBe(after);
  });
});

describe('audit range', () => {
  it.each<
    [
      number,
      number,
      { from: number; to: number; hasPrevious: boolean; hasNext: boolean; previous: number; next: number },
    ]
  >([
    [0, 0, { from: 0, to: 0, hasPrevious: false, hasNext: false, previous: 0, next: 50 }],
    [0, 50, { from: 1, to: 50, hasPrevious: false, hasNext: false, previous: 0, next: 50 }],
    [0, 51, { from: 1, to: 50, hasPrevious: false, hasNext: true, previous: 0, next: 50 }],
    [100, 120, { from: 101, to: 120, hasPrevious: true, hasNext: false, previous: 50, next: 150 }],
    // An offset beyond the total (entries removed meanwhile) still reads back towards the start.
    [200, 120, { from: 201, to: 120, hasPrevious: true, hasNext: false, previous: 150, next: 250 }],
  ])('offset %i of %i', (offset, total, range) => {
    expect(auditRange(offset, total)).toEqual(range);
  });
});

describe('audit export query', () => {
  it.each<[string, string, { from: string | null; to: string | null }]>([
    [
      'sends only the dates',
      'user_id=u1&kind=login&q=secret&from=2026-01-01&to=2026-01-31',
      { from: '2026-01-01', to: '2026-01-31' },
    ],
    ['leaves out what is not set', 'kind=login&to=2026-01-31', { from: null, to: '2026-01-31' }],
    ['nothing set', 'q=x', { from: null, to: null }],
  ])('%s', (_name, search, query) => {
    expect(auditExportQuery(auditFilter(new URLSearchParams(search)))).toEqual(query);
  });
});

describe('kind badge tone', () => {
  it.each<[string, string]>([
    ['login_failed', 'danger'],
    ['admin_action', 'accent'],
    ['login', 'neutral'],
    ['model_call', 'neutral'],
    ['retention_run', 'neutral'],
    ['', 'neutral'],
  ])('%s → %s', (kind, tone) => {
    expect(kindTone(kind)).toBe(tone);
  });
});
