import { describe, expect, it } from 'vitest';
import { formatByteSize } from './byte_size';

describe('formatByteSize', () => {
  it.each([
    [0, '0 B'],
    [512, '512 B'],
    [1023, '1023 B'],
    [1024, '1 KB'],
    [1536, '1.5 KB'],
    [10 * 1024 - 1, '10 KB'],
    [12 * 1024 * 1024, '12 MB'],
    [1024 ** 3 * 3.25, '3.3 GB'],
    [1024 ** 4 * 2048, '2048 TB'],
    [-5, '0 B'],
    [Number.NaN, '0 B'],
  ])('%s bytes show as %s', (bytes, shown) => {
    expect(formatByteSize(bytes)).toBe(shown);
  });
});
