import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { expiryChange, localFieldValue } from './expiry_field';

// The conversions are checked in a zone with an offset, so that local and UTC text differ.
const zone = process.env.TZ;
beforeAll(() => {
  process.env.TZ = 'Asia/Yerevan';
});
afterAll(() => {
  process.env.TZ = zone;
});

describe('expiry shown in the field', () => {
  it.each([
    ['an instant in UTC', '2030-01-02T03:04:05.000Z', '2030-01-02T07:04'],
    ['an instant with an offset', '2030-01-02T03:04:00+02:00', '2030-01-02T05:04'],
    ['crossing midnight', '2030-12-31T22:30:00Z', '2031-01-01T02:30'],
    ['no expiry', null, ''],
    ['text that is not a date', 'soon', ''],
  ])('%s', (_name, iso, expected) => {
    expect(localFieldValue(iso)).toBe(expected);
  });
});

describe('what a change of the field sends', () => {
  it.each([
    [
      'a complete local time',
      '2030-01-02T07:04',
      false,
      { send: true, expiresAt: '2030-01-02T03:04:00.000Z' },
    ],
    ['a past local time', '2001-01-06T04:00', false, { send: true, expiresAt: '2001-01-06T00:00:00.000Z' }],
    ['a deliberate clear', '', false, { send: true, expiresAt: null }],
    ['a partly typed date', '', true, { send: false }],
    ['an impossible day', '2030-02-30T10:00', false, { send: false }],
    ['text of another shape', '2030-01-02 07:04', false, { send: false }],
  ])('%s', (_name, value, badInput, expected) => {
    expect(expiryChange(value, badInput)).toEqual(expected);
  });

  it('round-trips what it shows', () => {
    const change = expiryChange('2030-06-15T18:45', false);
    expect(change.send && localFieldValue(change.expiresAt)).toBe('2030-06-15T18:45');
  });
});
