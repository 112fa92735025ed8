import { describe, expect, it } from 'vitest';
import { formatTokenCount, modelDisplayName, visionCapability } from './formats';
import type { ModelRecord } from './records';

describe('formatTokenCount', () => {
  it.each([
    [0, '0'],
    [999, '999'],
    [999.4, '999'],
    [1000, '1k'],
    [12345, '12.3k'],
    [99_999, '100k'],
    [150_000, '150k'],
    [1_234_567, '1235k'],
    [-5, '0'],
    [Number.POSITIVE_INFINITY, '0'],
    [Number.NaN, '0'],
    ['1200', '0'],
    [null, '0'],
  ])('%s shows %s', (value, shown) => {
    expect(formatTokenCount(value)).toBe(shown);
  });
});

describe('modelDisplayName', () => {
  it.each([
    [{ id: 'm1', name: 'Large' }, 'Large'],
    [{ id: 'm1', name: '  Large  ' }, 'Large'],
    [{ id: 'm1', name: '   ' }, 'm1'],
    [{ id: 'm1' }, 'm1'],
  ])('%j shows %s', (model, shown) => {
    expect(modelDisplayName(model)).toBe(shown);
  });
});

describe('visionCapability', () => {
  const model = (fields: Partial<ModelRecord>): ModelRecord => ({ id: 'm', healthy: true, ...fields });
  it.each([
    ['no model chosen', null, 'unknown'],
    ['image among the modalities', model({ input_modalities: ['text', 'image'] }), 'yes'],
    [
      'a non-empty list wins over the flag',
      model({ input_modalities: ['text'], supports_vision: true }),
      'no',
    ],
    [
      'an empty list leaves the flag to decide',
      model({ input_modalities: [], supports_vision: true }),
      'yes',
    ],
    ['the flag false', model({ supports_vision: false }), 'no'],
    ['neither said', model({}), 'unknown'],
  ])('%s', (_name, chosen, capability) => {
    expect(visionCapability(chosen)).toBe(capability);
  });
});
