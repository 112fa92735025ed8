import { describe, expect, it } from 'vitest';
import { endpoint } from '../testing/fixtures';
import {
  endpointWriteBody,
  formFromRecord,
  NEW_ENDPOINT_FORM,
  parseOverrides,
  readWeight,
  type EndpointForm,
} from './endpoint_form';

describe('request overrides', () => {
  it.each<[string, string, unknown, string | null]>([
    ['empty text', '', {}, null],
    ['blanks only', ' \n\t ', {}, null],
    ['an object', ' {"temperature": 0.7} ', { temperature: 0.7 }, null],
    ['an empty object', '{}', {}, null],
    ['an array', '[1, 2]', null, 'Must be a JSON object.'],
    ['an empty array', '[]', null, 'Must be a JSON object.'],
    ['the literal null', 'null', null, 'Must be a JSON object.'],
    ['a number', '42', null, 'Must be a JSON object.'],
    ['a string', '"text"', null, 'Must be a JSON object.'],
    ['Unicode keys', '{"ключ": "значение"}', { ключ: 'значение' }, null],
  ])('%s', (_name, text, value, error) => {
    expect(parseOverrides(text)).toEqual({ value, error });
  });

  it("gives the parser's message for text that is no JSON", () => {
    const reading = parseOverrides('{"temperature": }');
    expect(reading.value).toBeNull();
    expect(reading.error).toMatch(/JSON|token/i);
  });
});

describe('weight', () => {
  it.each<[string, number]>([
    ['', 1],
    ['  ', 1],
    ['0', 1],
    ['0.0', 1],
    ['abc', 1],
    ['3', 3],
    ['0.5', 0.5],
    ['-2', -2],
    [' 7 ', 7],
  ])('%j is sent as %d', (text, weight) => {
    expect(readWeight(text)).toBe(weight);
  });
});

const form = (change: Partial<EndpointForm>): EndpointForm => ({
  ...NEW_ENDPOINT_FORM,
  name: ' Rack 1 ',
  base_url: ' http://10.0.0.2:8000/v1 ',
  ...change,
});

/** The body of the form above with nothing else changed. */
const TRIMMED = {
  name: 'Rack 1',
  base_url: 'http://10.0.0.2:8000/v1',
  enabled: true,
  weight: 1,
  request_overrides: {},
};

describe('write body', () => {
  it.each<[string, Partial<EndpointForm>, unknown]>([
    ['trimmed fields, blank overrides as {}, no key', { request_overrides: '   ' }, { body: TRIMMED }],
    [
      'a typed key is trimmed and sent',
      { api_key: '  sk-local  ', weight: '2', enabled: false },
      {
        body: { ...TRIMMED, enabled: false, weight: 2, api_key: 'sk-local' },
      },
    ],
    ['a key of blanks is not sent', { api_key: '   ' }, { body: TRIMMED }],
    [
      'overrides that are an array',
      { request_overrides: '[]' },
      { refusal: 'Request overrides must be valid JSON', detail: 'Must be a JSON object.' },
    ],
    ['a blank name', { name: '  ' }, { refusal: 'Name and base URL are required' }],
    ['a blank address', { base_url: '' }, { refusal: 'Name and base URL are required' }],
    [
      'bad overrides are reported before a missing name',
      { name: '', request_overrides: 'null' },
      { refusal: 'Request overrides must be valid JSON', detail: 'Must be a JSON object.' },
    ],
  ])('%s', (_name, change, outcome) => {
    expect(endpointWriteBody(form(change))).toEqual(outcome);
  });
});

describe('filling from a record', () => {
  it.each<[string, Record<string, unknown> | null, string]>([
    ['no overrides', null, ''],
    ['empty overrides', {}, ''],
    ['overrides printed with two spaces', { temperature: 0.7 }, '{\n  "temperature": 0.7\n}'],
  ])('%s', (_name, overrides, text) => {
    const filled = formFromRecord(
      endpoint({ id: 'a', weight: 3, api_key_set: true, request_overrides: overrides }),
    );
    expect(filled).toEqual({
      name: 'Endpoint a',
      base_url: 'http://10.0.0.9:8000/v1',
      api_key: '',
      enabled: true,
      weight: '3',
      request_overrides: text,
    });
  });
});
