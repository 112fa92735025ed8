import { describe, expect, it } from 'vitest';
import { formatByteSize } from '../../core/byte_size';
import { formatCount, formatFixed, formatRelativeAge } from './display';

const NOW = Date.parse('2026-03-01T12:00:00Z');
const ago = (seconds: number) => new Date(NOW - seconds * 1000).toISOString();

describe('relative age', () => {
  it.each<[string, string | null | undefined, string]>([
    ['59 seconds', ago(59), 'now'],
    ['a minute', ago(60), '1m'],
    ['90 minutes', ago(90 * 60), '1h'],
    ['23 hours 59 minutes', ago(86_399), '23h'],
    ['29 days', ago(29 * 86_400), '29d'],
    ['31 days', ago(31 * 86_400), new Date(NOW - 31 * 86_400_000).toLocaleDateString()],
    ['an instant in the future', new Date(NOW + 600_000).toISOString(), 'now'],
    ['no instant', null, '—'],
    ['text that is no time', 'yesterday-ish', '—'],
  ])('%s reads %s', (_name, value, expected) => {
    expect(formatRelativeAge(value, NOW)).toBe(expected);
  });
});

describe('figures', () => {
  it.each<[string, string, string]>([
    ['a missing count', formatCount(null), '—'],
    ['a count that is not a number', formatCount(Number.NaN), '—'],
    ['a count with grouping', formatCount(1234567), (1234567).toLocaleString()],
    ['one decimal', formatFixed(12.345, 1), (12.3).toLocaleString(undefined, { minimumFractionDigits: 1 })],
    ['zero decimals of a missing value', formatFixed(undefined, 0), '—'],
    ['1536 bytes', formatByteSize(1536), '1.5 KB'],
    ['10485760 bytes', formatByteSize(10485760), '10 MB'],
  ])('%s', (_name, shown, expected) => {
    expect(shown).toBe(expected);
  });
});
