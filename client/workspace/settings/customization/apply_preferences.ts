// What the client itself does with the preferences: the interface language, the sans-serif family of the whole
// interface, and the reduced-motion marker that the stylesheet and the motion settings read.
import { isSupportedLanguage } from '../../../core/i18n/catalogues';
import { setLanguage } from '../../../core/i18n/i18n';
import { motionPreferenceStore } from '../../../core/motion/reduced_motion';
import { fontStack, type Preferences } from './customization_record';

export const FONT_VARIABLE = '--font-sans';
export const REDUCE_MOTION_ATTRIBUTE = 'data-reduce-motion';

/** Resolves once the interface shows the language asked for (at once when it is not one of the three). */
export function applyPreferences(
  preferences: Preferences,
  root: HTMLElement = document.documentElement,
): Promise<void> {
  root.style.setProperty(FONT_VARIABLE, fontStack(preferences.chat_font));
  const reduce = preferences.reduce_motion === true;
  if (reduce) root.setAttribute(REDUCE_MOTION_ATTRIBUTE, 'true');
  else root.removeAttribute(REDUCE_MOTION_ATTRIBUTE);
  motionPreferenceStore.getState().setUserReducedMotion(reduce);
  return isSupportedLanguage(preferences.ui_language)
    ? setLanguage(preferences.ui_language)
    : Promise.resolve();
}
