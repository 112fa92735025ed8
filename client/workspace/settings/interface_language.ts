// Choosing the interface language from a screen outside the settings dialog (the design page). Signed in, the
// language belongs to the user's record, so the choice goes through the customization saves: it shows at once,
// and when the server refuses it the previous language comes back and the refusal shows as an error toast.
// Signed out there is no record to save to, so the language only changes on this screen.
import type { Language } from '../../core/i18n/catalogues';
import { setLanguage } from '../../core/i18n/i18n';
import { sessionStore } from '../../core/session/session_store';
import { customizationSaves } from './customization/customization_saves';
import { reportSave } from './sections/save_outcome';

/** Resolves true when the chosen language stands. */
export async function chooseInterfaceLanguage(language: Language): Promise<boolean> {
  if (sessionStore.getState().token === null) {
    await setLanguage(language);
    return true;
  }
  return reportSave(customizationSaves.setInterfaceLanguage(language));
}
