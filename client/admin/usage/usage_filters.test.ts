import { afterEach, describe, expect, it } from 'vitest';
import { defaultUsageRange, effectiveUsageQuery, usageExportName, withParam } from './usage_filters';

const originalZone = process.env.TZ;
afterEach(() => {
  process.env.TZ = originalZone;
});

describe('default usage range', () => {
  it.each<[string, string, string, string, string]>([
    // 11:30 UTC is already 01:30 of the next day fourteen hours east.
    [
      'far east, just after midnight',
      'Pacific/Kiritimati',
      '2026-03-10T11:30:00Z',
      '2026-02-10',
      '2026-03-11',
    ],
    // 10:30 UTC is still 23:30 of the day before eleven hours west.
    [
      'far west, just before midnight',
      'Pacific/Pago_Pago',
      '2026-03-10T10:30:00Z',
      '2026-02-08',
      '2026-03-09',
    ],
    ['UTC itself', 'UTC', '2026-03-10T23:59:00Z', '2026-02-09', '2026-03-10'],
    // The spring change shortens one day to 23 hours; the window still starts 29 calendar days back.
    [
      'across a daylight-saving change',
      'Europe/Berlin',
      '2026-04-05T00:30:00+02:00',
      '2026-03-07',
      '2026-04-05',
    ],
    ['across a year end', 'Asia/Tokyo', '2026-01-10T08:00:00Z', '2025-12-12', '2026-01-10'],
  ])('%s', (_name, zone, instant, from, to) => {
    process.env.TZ = zone;
    expect(defaultUsageRange(new Date(instant))).toEqual({ from, to });
  });
});

describe('effective usage query', () => {
  const defaults = { from: '2026-02-10', to: '2026-03-11' };
  it.each<[string, string, { from: string; to: string; group_by: string }]>([
    ['no parameters: the defaults by department', '', { ...defaults, group_by: 'department' }],
    [
      'all given',
      'from=2026-01-01&to=2026-01-31&group_by=model',
      { from: '2026-01-01', to: '2026-01-31', group_by: 'model' },
    ],
    ['an unknown grouping counts as department', 'group_by=team', { ...defaults, group_by: 'department' }],
    ['a grouping in another case is unknown', 'group_by=User', { ...defaults, group_by: 'department' }],
    [
      'an emptied start falls back to the default',
      'from=&to=2026-03-01',
      { ...defaults, to: '2026-03-01', group_by: 'department' },
    ],
    ['day grouping', 'group_by=day', { ...defaults, group_by: 'day' }],
  ])('%s', (_name, search, expected) => {
    expect(effectiveUsageQuery(new URLSearchParams(search), defaults)).toEqual(expected);
  });
});

describe('address parameters', () => {
  it.each<[string, string, string, string, string]>([
    ['sets a new one', 'group_by=user', 'from', '2026-01-01', 'group_by=user&from=2026-01-01'],
    ['replaces a value', 'from=2026-01-01', 'from', '2026-02-01', 'from=2026-02-01'],
    ['removes an emptied one', 'from=2026-01-01&group_by=day', 'from', '', 'group_by=day'],
  ])('%s', (_name, search, name, value, expected) => {
    const before = new URLSearchParams(search);
    expect(withParam(before, name, value).toString()).toBe(expected);
    expect(before.toString()).toBe(search);
  });
});

describe('export file name', () => {
  it.each<[string, string, string]>([
    // Local date is already the 11th there, but the name takes the date in UTC.
    ['Pacific/Kiritimati', '2026-03-10T11:30:00Z', 'veyrak-usage-2026-03-10.csv'],
    ['Pacific/Pago_Pago', '2026-03-10T10:30:00Z', 'veyrak-usage-2026-03-10.csv'],
  ])('in %s the date is UTC', (zone, instant, name) => {
    process.env.TZ = zone;
    expect(usageExportName(new Date(instant))).toBe(name);
  });
});
