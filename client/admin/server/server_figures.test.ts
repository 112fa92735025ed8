import { describe, expect, it } from 'vitest';
import type { SystemMetrics } from '../api/records';
import { SAMPLE_LIMIT } from '../kit/answer_samples';
import { cachePercent, foldServerTrends, formatUptime, NO_TRENDS, type ServerTrends } from './server_figures';

describe('uptime', () => {
  it.each<[number, string]>([
    [0, '0s'],
    [59, '59s'],
    [59.9, '59s'],
    [60, '1m'],
    [3599, '59m'],
    [3600, '1h 0m'],
    [86_399, '23h 59m'],
    [86_400, '1d 0h'],
    [90_061, '1d 1h'],
    [-5, '0s'],
  ])('%d seconds read %s', (seconds, text) => {
    expect(formatUptime(seconds)).toBe(text);
  });
});

function answer(cpu: number | null, inFlight: number[], withCpu = true): SystemMetrics {
  return {
    core: { version: '1', uptime_s: 1, started_at: '2026-01-01T00:00:00Z', sandbox: 'off' },
    host: withCpu ? { cpu: { percent: cpu, load_1: null, load_5: null, load_15: null, cores: null } } : {},
    database: { size_bytes: null, engine: 'sqlite' },
    endpoints: inFlight.map((in_flight, index) => ({
      id: `e${index}`,
      name: 'e',
      base_url: 'http://e/v1',
      enabled: true,
      healthy: null,
      in_flight,
      ttft_ms: { p50: null, p95: null },
      tokens_per_s: { avg: null },
      requests: { total: 0, errors: 0 },
      last_error: null,
      engine: null,
    })),
  };
}

describe('server trends', () => {
  it.each<[string, ServerTrends, SystemMetrics, ServerTrends]>([
    ['a first answer', NO_TRENDS, answer(12.5, [1, 2]), { cpu: [12.5], inFlight: [3] }],
    [
      'a null CPU adds only the in-flight sample',
      { cpu: [5], inFlight: [1] },
      answer(null, [0]),
      { cpu: [5], inFlight: [1, 0] },
    ],
    ['no CPU figures at all', NO_TRENDS, answer(null, [], false), { cpu: [], inFlight: [0] }],
    [
      'an identical answer is sampled again',
      { cpu: [7], inFlight: [2] },
      answer(7, [2]),
      { cpu: [7, 7], inFlight: [2, 2] },
    ],
  ])('%s', (_name, before, metrics, after) => {
    expect(foldServerTrends(before, metrics)).toEqual(after);
  });

  it(`keeps the last ${SAMPLE_LIMIT} samples`, () => {
    let trends = NO_TRENDS;
    for (let index = 0; index < SAMPLE_LIMIT + 1; index++)
      trends = foldServerTrends(trends, answer(index, [index]));
    expect(trends.cpu).toHaveLength(SAMPLE_LIMIT);
    expect(trends.cpu[0]).toBe(1);
    expect(trends.inFlight.at(-1)).toBe(SAMPLE_LIMIT);
  });
});

describe('cache meter', () => {
  it.each<[number | null, { text: number; meter: number } | null]>([
    [null, null],
    [0, { text: 0, meter: 0 }],
    [0.456, { text: 46, meter: 46 }],
    [1.3, { text: 130, meter: 100 }],
    [-0.2, { text: -20, meter: 0 }],
    [Number.NaN, null],
  ])('%s', (usage, expected) => {
    expect(cachePercent(usage)).toEqual(expected);
  });
});
