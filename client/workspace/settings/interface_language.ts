// Changing the interface language: applied as soon as its catalogues have arrived, then saved to the user's customization record. The caller
// decides what a failed save means (the design page ignores it).
import { api } from '../../core/api/api_client';
import type { Language } from '../../core/i18n/catalogues';
import { setLanguage } from '../../core/i18n/i18n';

export const CUSTOMIZATION_PATH = '/me/customization';

export async function setInterfaceLanguage(language: Language): Promise<void> {
  await setLanguage(language);
  await api.patch(CUSTOMIZATION_PATH, { preferences: { ui_language: language } });
}
