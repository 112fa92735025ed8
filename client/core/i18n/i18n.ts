// Text lookup: current language, then English, then the key's own path. Values are inserted as plain text
// (React escapes them; no text is ever markup) and plural forms follow the CLDR rules of Intl.PluralRules.
// Catalogues arrive on demand: a feature's namespaces load with its code, before its screen renders, and a
// language switch first loads that language's catalogues for every namespace already in use, then switches.
import i18next, { type i18n as I18n } from 'i18next';
import { initReactI18next } from 'react-i18next';
import {
  BOOT_CATALOGUE,
  fetchCatalogue,
  isSupportedLanguage,
  NAMESPACES,
  type Language,
  type Namespace,
} from './catalogues';

export const i18n: I18n = i18next.createInstance();

/** Initialises the lookup synchronously with the boot catalogue; the interface always starts in English. */
export function initCatalogues(): I18n {
  if (i18n.isInitialized) return i18n;
  void i18n.use(initReactI18next).init({
    resources: { en: { common: BOOT_CATALOGUE } },
    partialBundledLanguages: true,
    lng: 'en',
    fallbackLng: 'en',
    supportedLngs: ['en', 'ru', 'hy'],
    ns: ['common'],
    defaultNS: 'common',
    fallbackNS: false,
    initAsync: false,
    interpolation: { escapeValue: false },
    returnNull: false,
    returnEmptyString: false,
    react: { useSuspense: false },
  });
  return i18n;
}

/** The interface language: the catalogue language when supported, else English. */
export function currentLanguage(): Language {
  return isSupportedLanguage(i18n.language) ? i18n.language : 'en';
}

const pendingLoads = new Map<string, Promise<void>>();

/** Loads one catalogue once; a failed load is forgotten so that the next attempt fetches it again. */
function ensureCatalogue(language: Language, namespace: Namespace): Promise<void> {
  if (i18n.hasResourceBundle(language, namespace)) return Promise.resolve();
  const key = `${language}/${namespace}`;
  let load = pendingLoads.get(key);
  if (!load) {
    load = fetchCatalogue(language, namespace)
      .then((tree) => void i18n.addResourceBundle(language, namespace, tree, true, false))
      .finally(() => pendingLoads.delete(key));
    pendingLoads.set(key, load);
  }
  return load;
}

/** The languages a text may be looked up in right now: the current one and its English fallback. */
function lookupLanguages(): Language[] {
  const language = currentLanguage();
  return language === 'en' ? ['en'] : ['en', language];
}

/** Loads the namespaces in English and in the current language; resolves once every text can be shown. */
export async function loadNamespaces(namespaces: readonly Namespace[]): Promise<void> {
  initCatalogues();
  await Promise.all(
    lookupLanguages().flatMap((language) =>
      namespaces.map((namespace) => ensureCatalogue(language, namespace)),
    ),
  );
}

function namespacesInUse(): Namespace[] {
  return NAMESPACES.filter((namespace) => i18n.hasResourceBundle('en', namespace));
}

let latestSwitch = 0;

/**
 * Switches every visible text at once, after the language's catalogues have arrived; unsupported codes are
 * ignored. When switches overlap, the last one asked for wins, whichever finishes loading first.
 */
export async function setLanguage(code: unknown): Promise<void> {
  if (!isSupportedLanguage(code)) return;
  const thisSwitch = ++latestSwitch;
  // A feature may load its namespaces while the switch waits; loading until nothing is missing covers them.
  for (let missing = namespacesInUse(); missing.length > 0;) {
    await Promise.all(missing.map((namespace) => ensureCatalogue(code, namespace)));
    missing = namespacesInUse().filter((namespace) => !i18n.hasResourceBundle(code, namespace));
  }
  if (thisSwitch === latestSwitch && code !== i18n.language) await i18n.changeLanguage(code);
}
