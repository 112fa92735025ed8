import { describe, expect, it } from 'vitest';
import { integrityLine, type Verification } from './integrity';

describe('integrity line', () => {
  it.each<[string, Verification, string, Record<string, unknown>, string]>([
    ['not run', { state: 'idle' }, 'audit.integrity.idle', {}, 'muted'],
    ['request failed', { state: 'failed' }, 'audit.integrity.failed', {}, 'danger'],
    [
      'intact',
      { state: 'done', result: { ok: true, checked: 42, first_bad_id: null, last_hash: 'ab' } },
      'audit.integrity.ok',
      { count: 42 },
      'success',
    ],
    [
      'broken at a named entry',
      { state: 'done', result: { ok: false, checked: 7, first_bad_id: 'e-8', last_hash: null } },
      'audit.integrity.broken',
      { id: 'e-8', count: 7 },
      'danger',
    ],
    [
      'broken without an id shows a dash',
      { state: 'done', result: { ok: false, checked: 0, first_bad_id: null, last_hash: null } },
      'audit.integrity.broken',
      { id: '—', count: 0 },
      'danger',
    ],
  ])('%s', (_name, verification, key, values, tone) => {
    expect(integrityLine(verification)).toEqual({ key, values, tone });
  });
});
