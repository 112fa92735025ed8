import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { currentLanguage, initCatalogues, setLanguage } from '../../../core/i18n/i18n';
import { isReducedMotion, motionPreferenceStore } from '../../../core/motion/reduced_motion';
import { applyPreferences } from './apply_preferences';
import { DEFAULT_PREFERENCES, type Preferences } from './customization_record';

beforeAll(() => void initCatalogues());
afterEach(async () => {
  await setLanguage('en');
  motionPreferenceStore.setState({ userReducedMotion: false });
});

const INTER =
  '"Inter Variable", "Inter", "Noto Sans Armenian Variable", system-ui, -apple-system, "Segoe UI", sans-serif';

describe('applyPreferences', () => {
  it.each<[string, Partial<Preferences> | Record<string, unknown>, string, string, string | null]>([
    ['the defaults', {}, 'en', INTER, null],
    [
      'Russian, serif and reduced motion',
      { ui_language: 'ru', chat_font: 'serif', reduce_motion: true },
      'ru',
      '"Source Serif 4 Variable", "Source Serif 4", Georgia, "Times New Roman", serif',
      'true',
    ],
    [
      'the system font',
      { chat_font: 'system' },
      'en',
      'system-ui, -apple-system, "Segoe UI", Roboto, sans-serif',
      null,
    ],
    ['a missing font gets the Inter stack', { chat_font: undefined }, 'en', INTER, null],
    ['an unknown font gets the Inter stack', { chat_font: 'comic' }, 'en', INTER, null],
    ['an unknown language leaves the language as it was', { ui_language: 'de' }, 'hy', INTER, null],
    ['motion given as text is no reduced motion', { reduce_motion: 'true' }, 'en', INTER, null],
  ])('%s', async (_name, part, language, font, marker) => {
    if (language === 'hy') await setLanguage('hy');
    const root = document.createElement('html');
    root.setAttribute('data-reduce-motion', 'true');
    await applyPreferences({ ...DEFAULT_PREFERENCES, ...(part as Partial<Preferences>) }, root);
    expect(currentLanguage()).toBe(language);
    expect(root.style.getPropertyValue('--font-sans')).toBe(font);
    expect(root.getAttribute('data-reduce-motion')).toBe(marker);
    expect(isReducedMotion()).toBe(marker === 'true');
  });
});
