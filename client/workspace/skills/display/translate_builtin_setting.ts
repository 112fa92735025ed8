// Whether built-in skills are shown in the interface language. Kept on the device only, as the text "true"
// or "false"; any other stored text leaves the default (on).
import { create } from 'zustand';
import { persistentStorage } from '../../../core/persist/persistent_storage';

export const TRANSLATE_BUILTIN_KEY = 'veyrak-translate-builtin-skills';

interface TranslateBuiltinState {
  translate: boolean;
  setTranslate(translate: boolean): void;
}

export const translateBuiltinStore = create<TranslateBuiltinState>()((set) => ({
  translate: true,
  setTranslate: (translate) => {
    set({ translate });
    void persistentStorage.setItem(TRANSLATE_BUILTIN_KEY, String(translate));
  },
}));

/** Reads the stored choice once at start. */
export async function loadTranslateBuiltinSetting(): Promise<void> {
  const stored = await persistentStorage.getItem(TRANSLATE_BUILTIN_KEY);
  if (stored === 'true' || stored === 'false')
    translateBuiltinStore.setState({ translate: stored === 'true' });
}

void loadTranslateBuiltinSetting();
