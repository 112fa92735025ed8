// The message catalogues compiled into the client: every language × namespace JSON file under client/i18n.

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

const files = import.meta.glob<CatalogueTree>('../../i18n/*/*.json', { eager: true, import: 'default' });

export const catalogues: Record<Language, Record<Namespace, CatalogueTree>> = Object.fromEntries(
  LANGUAGES.map((language) => [
    language,
    Object.fromEntries(
      NAMESPACES.map((namespace) => [namespace, files[`../../i18n/${language}/${namespace}.json`] ?? {}]),
    ),
  ]),
) as Record<Language, Record<Namespace, CatalogueTree>>;

export function isSupportedLanguage(code: unknown): code is Language {
  return typeof code === 'string' && (LANGUAGES as readonly string[]).includes(code);
}
