import { describe, expect, it } from 'vitest';
import { SETTINGS } from '../testing/fixtures';
import { changedSettings, isValidPublicAddress, normalisePublicAddress, readNumber } from './settings_form';

describe('public address', () => {
  it.each<[string, string, boolean]>([
    ['', '', true],
    ['   ', '', true],
    ['https://core.example.org///', 'https://core.example.org', true],
    ['  http://10.0.0.1:8787/ ', 'http://10.0.0.1:8787', true],
    ['ftp://files.example.org', 'ftp://files.example.org', false],
    ['https://', 'https:', false],
    ['https:///', 'https:', false],
    ['core.example.org', 'core.example.org', false],
    ['HTTPS://CORE.EXAMPLE.ORG', 'HTTPS://CORE.EXAMPLE.ORG', false],
    ['https://пример.рф/', 'https://пример.рф', true],
  ])('%j normalises to %j, valid %s', (typed, normal, valid) => {
    expect(normalisePublicAddress(typed)).toBe(normal);
    expect(isValidPublicAddress(typed)).toBe(valid);
  });
});

describe('number fields', () => {
  it.each<[string, number]>([
    ['', 0],
    ['  ', 0],
    ['abc', 0],
    ['4096', 4096],
    [' 2048 ', 2048],
    ['-5', -5],
    ['1e3', 1000],
  ])('%j reads as %d', (text, value) => {
    expect(readNumber(text)).toBe(value);
  });
});

describe('changed settings', () => {
  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ['nothing edited', {}, {}],
    ['an edit back to the stored value is no change', { brand_name: 'Veyrak' }, {}],
    ['a changed text', { brand_name: 'Acme' }, { brand_name: 'Acme' }],
    ['a default model cleared to null', { default_model: null }, {}],
    ['a default model chosen', { default_model: 'qwen3' }, { default_model: 'qwen3' }],
    ['a cleared number', { max_context_tokens: 0 }, { max_context_tokens: 0 }],
    [
      'the public address in its normal form',
      { public_base_url: ' https://x.org// ' },
      { public_base_url: 'https://x.org' },
    ],
    ['a public address that normalises to the stored one', { public_base_url: '  ' }, {}],
  ])('%s', (_name, edits, expected) => {
    expect(changedSettings(SETTINGS, edits)).toEqual(expected);
  });
});
