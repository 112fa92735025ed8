import { describe, expect, it } from 'vitest';
import { searchQuery, searchSettings } from './search_settings';
import { SETTINGS_INDEX } from './settings_index';
import english from '../../../i18n/en/settings.json';
import russian from '../../../i18n/ru/settings.json';

type Tree = { [key: string]: string | Tree };

function translator(catalogue: Tree) {
  return (key: string) => {
    const value = key
      .split('.')
      .reduce<string | Tree | undefined>(
        (node, part) => (typeof node === 'object' ? node[part] : undefined),
        catalogue,
      );
    if (typeof value !== 'string') throw new Error(`no text for ${key}`);
    return value;
  };
}

describe('searchQuery', () => {
  it.each([
    ['  Motion ', 'motion'],
    ['ШРИФТ', 'шрифт'],
    ['   ', null],
    ['', null],
    ['\t\n', null],
  ])('%j is %j', (text, query) => {
    expect(searchQuery(text)).toBe(query);
  });
});

describe('searchSettings', () => {
  it.each<[string, Tree, string, string[]]>([
    ['a label, in the section it belongs to', english, 'motion', ['appearance/reduceMotion']],
    ['a hint only', english, 'colleagues', ['profile/fullName']],
    [
      'fields of several sections in the index order',
      english,
      'answers',
      ['profile/workDescription', 'notifications/notifyOnCompletion', 'language/responseLanguage'],
    ],
    [
      'the shortcut fields by their own keys',
      english,
      'shortcut',
      ['shortcuts/shortcutNew', 'shortcuts/shortcutsList'],
    ],
    ['a translated label', russian, 'шрифт', ['appearance/chatFont']],
    ['nothing', english, 'zebra', []],
    ['a section title alone finds no field', english, 'about', []],
  ])('finds %s', (_name, catalogue, query, found) => {
    const results = searchSettings(SETTINGS_INDEX, query, translator(catalogue));
    expect(results.map(({ section, field }) => `${section}/${field.id}`)).toEqual(found);
  });

  it('has a label and a hint for every indexed field in every catalogue', () => {
    for (const catalogue of [english, russian]) {
      const translate = translator(catalogue);
      for (const section of SETTINGS_INDEX) {
        for (const field of section.fields) {
          expect(translate(field.labelKey)).not.toBe('');
          expect(translate(field.hintKey)).not.toBe('');
        }
      }
    }
  });
});
