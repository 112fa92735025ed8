// The message catalogues: one JSON file per language and namespace under client/i18n. English `common` is part
// of the boot code, because the shell's own screens and the error texts need it before anything else loads;
// every other catalogue is a small chunk of its own, fetched with the feature that shows it or before a switch
// to its language.
import englishCommon from '../../i18n/en/common.json';

export const LANGUAGES = ['en', 'ru', 'hy'] as const;
export type Language = (typeof LANGUAGES)[number];

export const NAMESPACES = [
  'common',
  'sidebar',
  'auth',
  'chat',
  'admin',
  'knowledge',
  'settings',
  'projects',
  'skills',
  'skills-builtin',
  'guide',
  'viewer',
] as const;
export type Namespace = (typeof NAMESPACES)[number];

export type CatalogueTree = { [key: string]: string | CatalogueTree };

export const BOOT_CATALOGUE: CatalogueTree = englishCommon;

const files = import.meta.glob<CatalogueTree>(['../../i18n/*/*.json', '!../../i18n/en/common.json'], {
  import: 'default',
});

/** Fetches one catalogue; a file that does not exist counts as an empty catalogue. */
export async function fetchCatalogue(language: Language, namespace: Namespace): Promise<CatalogueTree> {
  if (language === 'en' && namespace === 'common') return BOOT_CATALOGUE;
  const load = files[`../../i18n/${language}/${namespace}.json`];
  return load ? await load() : {};
}

export function isSupportedLanguage(code: unknown): code is Language {
  return typeof code === 'string' && (LANGUAGES as readonly string[]).includes(code);
}
