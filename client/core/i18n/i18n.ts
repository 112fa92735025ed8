// Text lookup: current language, then English, then the key's own path. Values are inserted as plain text
// (React escapes them; no text is ever markup) and plural forms follow the CLDR rules of Intl.PluralRules.
import i18next, { type i18n as I18n } from 'i18next';
import { initReactI18next } from 'react-i18next';
import { catalogues, isSupportedLanguage, NAMESPACES, type Language } from './catalogues';

export const i18n: I18n = i18next.createInstance();

/** Initialises the catalogues synchronously; the interface always starts in English. */
export function initCatalogues(): I18n {
  if (i18n.isInitialized) return i18n;
  void i18n.use(initReactI18next).init({
    resources: catalogues,
    lng: 'en',
    fallbackLng: 'en',
    supportedLngs: ['en', 'ru', 'hy'],
    ns: [...NAMESPACES],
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

/** Switches every visible text at once; unsupported codes are ignored. */
export function setLanguage(code: unknown): void {
  if (isSupportedLanguage(code) && code !== i18n.language) void i18n.changeLanguage(code);
}
