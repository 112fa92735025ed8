import { describe, expect, it } from 'vitest';
import { fetchCatalogue } from '../../../core/i18n/catalogues';
import { skillDisplayText, type BuiltinLookup } from './skill_display_text';

const SERVER = { name: 'Policy advisor', description: 'Explains policies.', about: 'Long **text**.' };
const POLICY = { ...SERVER, source: 'builtin', builtin_key: 'policy-advisor' };

const fakeCatalogue: Record<string, Record<string, string>> = {
  ru: {
    'policy-advisor.name': 'Консультант',
    'policy-advisor.description': 'Объясняет.',
    'policy-advisor.about': 'Подробно.',
    'nameless.description': 'Описание без имени.',
    'name-only.name': 'Только имя',
    'blank-about.name': 'Имя',
    'blank-about.about': '',
  },
  hy: { 'policy-advisor.name': 'Խորհրդատու', 'policy-advisor.description': 'Բացատրում է։' },
};
const lookup: BuiltinLookup = (language, key) => fakeCatalogue[language]?.[key];

describe('skill display text', () => {
  it.each([
    ['Russian, setting on', POLICY, 'ru', true, ['Консультант', 'Объясняет.', 'Подробно.']],
    ['a regional Russian code', POLICY, 'ru-RU', true, ['Консультант', 'Объясняет.', 'Подробно.']],
    ['Armenian, about missing there', POLICY, 'hy', true, ['Խորհրդատու', 'Բացատրում է։', 'Long **text**.']],
    ['setting off', POLICY, 'ru', false, ['Policy advisor', 'Explains policies.', 'Long **text**.']],
    ['English interface', POLICY, 'en', true, ['Policy advisor', 'Explains policies.', 'Long **text**.']],
    [
      'not built in',
      { ...POLICY, source: 'custom' },
      'ru',
      true,
      ['Policy advisor', 'Explains policies.', 'Long **text**.'],
    ],
    [
      'no key',
      { ...SERVER, source: 'builtin' },
      'ru',
      true,
      ['Policy advisor', 'Explains policies.', 'Long **text**.'],
    ],
    [
      'a translated description without a translated name',
      { ...POLICY, builtin_key: 'nameless' },
      'ru',
      true,
      ['Policy advisor', 'Explains policies.', 'Long **text**.'],
    ],
    [
      'only the name translated',
      { ...POLICY, builtin_key: 'name-only' },
      'ru',
      true,
      ['Только имя', 'Explains policies.', 'Long **text**.'],
    ],
    [
      'an empty translated about',
      { ...POLICY, builtin_key: 'blank-about' },
      'ru',
      true,
      ['Имя', 'Explains policies.', 'Long **text**.'],
    ],
    [
      'no about at all',
      { ...SERVER, about: undefined, source: 'x' },
      'en',
      true,
      ['Policy advisor', 'Explains policies.', ''],
    ],
  ])('%s', (_name, skill, language, translate, [name, description, about]) => {
    expect(skillDisplayText(skill, language, translate, lookup)).toEqual({ name, description, about });
  });
});

const BUILTIN_KEYS = [
  'general-assistant',
  'document-analyst',
  'policy-advisor',
  'compliance-reviewer',
  'contract-reviewer',
  'financial-analyst',
  'data-analyst',
  'report-writer',
  'meeting-summarizer',
  'business-writer',
  'translator',
  'technical-writer',
  'kyc-analyst',
  'regulatory-analyst',
  'executive-brief',
  'skill-creator',
  'artifact-builder',
];

describe('the built-in skill catalogue', () => {
  it('is empty in English', async () => {
    expect(await fetchCatalogue('en', 'skills-builtin')).toEqual({});
  });

  it.each(['ru', 'hy'] as const)(
    'holds a name, description and about for every built-in key in %s',
    async (language) => {
      const tree = await fetchCatalogue(language, 'skills-builtin');
      expect(Object.keys(tree).sort()).toEqual([...BUILTIN_KEYS].sort());
      for (const key of BUILTIN_KEYS)
        expect(Object.keys(tree[key] as object).sort()).toEqual(['about', 'description', 'name']);
    },
  );
});
