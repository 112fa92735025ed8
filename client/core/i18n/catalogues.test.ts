// Russian and Armenian carry exactly English's keys (plural variants per language) and the same placeholders.
import { describe, expect, it } from 'vitest';
import { LANGUAGES, NAMESPACES, type CatalogueTree, type Language, type Namespace } from './catalogues';

const files = import.meta.glob<CatalogueTree>('../../i18n/*/*.json', { eager: true, import: 'default' });
const catalogue = (language: Language, namespace: Namespace): CatalogueTree =>
  files[`../../i18n/${language}/${namespace}.json`] ?? {};

const PLURAL_SUFFIX = /_(zero|one|two|few|many|other)$/;
const CATEGORIES: Record<string, string[]> = {
  en: ['one', 'other'],
  ru: ['one', 'few', 'many', 'other'],
  hy: ['one', 'other'],
};

function flatten(tree: CatalogueTree, prefix = ''): Map<string, string> {
  const leaves = new Map<string, string>();
  for (const [key, value] of Object.entries(tree)) {
    const path = prefix ? `${prefix}.${key}` : key;
    if (typeof value === 'string') leaves.set(path, value);
    else for (const [leaf, text] of flatten(value, path)) leaves.set(leaf, text);
  }
  return leaves;
}

/** Keys with their plural variants folded into one entry, plus the variants and placeholders seen. */
function shape(tree: CatalogueTree) {
  const keys = new Map<string, { variants: Set<string>; placeholders: Set<string> }>();
  for (const [path, text] of flatten(tree)) {
    const match = PLURAL_SUFFIX.exec(path);
    const base = match ? path.slice(0, -match[0].length) : path;
    const entry = keys.get(base) ?? { variants: new Set<string>(), placeholders: new Set<string>() };
    if (match?.[1]) entry.variants.add(match[1]);
    for (const placeholder of text.matchAll(/\{\{\s*([\w.]+)[^}]*\}\}/g))
      entry.placeholders.add(placeholder[1]!);
    keys.set(base, entry);
  }
  return keys;
}

describe('catalogue parity', () => {
  const checked = NAMESPACES.filter((namespace) => namespace !== 'skills-builtin');

  it.each(LANGUAGES.flatMap((language) => checked.map((namespace) => [language, namespace] as const)))(
    '%s/%s has English keys, plural variants and placeholders',
    (language, namespace) => {
      const english = shape(catalogue('en', namespace));
      const translated = shape(catalogue(language, namespace));
      expect([...translated.keys()].sort()).toEqual([...english.keys()].sort());
      for (const [key, entry] of english) {
        const other = translated.get(key)!;
        const expectedVariants = entry.variants.size ? CATEGORIES[language]! : [];
        expect([...other.variants].sort(), `${key} variants`).toEqual([...expectedVariants].sort());
        expect([...other.placeholders].sort(), `${key} placeholders`).toEqual([...entry.placeholders].sort());
      }
    },
  );

  it('has no empty texts', () => {
    for (const language of LANGUAGES)
      for (const namespace of NAMESPACES)
        for (const [path, text] of flatten(catalogue(language, namespace)))
          expect(text.trim(), `${language}/${namespace}:${path}`).not.toBe('');
  });
});
