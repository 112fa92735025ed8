import { describe, expect, it } from 'vitest';
import { endpoint } from '../testing/fixtures';
import { discoveredModels } from './discovered_models';

describe('discovered models', () => {
  it.each<[string, Parameters<typeof endpoint>[0][], string[]]>([
    ['no endpoints', [], []],
    ['an endpoint without models', [{ id: 'a' }], []],
    [
      'a model served twice is listed once, a disabled endpoint counts, aliases are left out',
      [
        { id: 'a', models: [{ id: 'qwen3', aliases: ['qwen', 'q3'] }, { id: 'llama' }] },
        { id: 'b', enabled: false, models: [{ id: 'qwen3' }, { id: 'gemma' }] },
      ],
      ['gemma', 'llama', 'qwen3'],
    ],
    [
      'locale order, not code point order',
      [{ id: 'a', models: [{ id: 'Zeta' }, { id: 'alpha' }, { id: 'Ёлка' }, { id: 'beta' }] }],
      ['alpha', 'beta', 'Zeta', 'Ёлка'],
    ],
  ])('%s', (_name, endpoints, expected) => {
    expect(discoveredModels(endpoints.map(endpoint))).toEqual(expected);
  });
});
