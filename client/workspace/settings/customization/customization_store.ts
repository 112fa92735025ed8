// The customization store: the record held for the signed-in user and whether a load has finished. It loads and
// applies at every sign-in, so it holds only what that needs; the saving operations arrive with the settings
// dialog (customization_saves). `session` counts resets, so that an answer can tell whether the session it was
// asked for is still the current one.
import { create } from 'zustand';
import { api } from '../../../core/api/api_client';
import { applyPreferences } from './apply_preferences';
import {
  CUSTOMIZATION_PATH,
  DEFAULT_PREFERENCES,
  DEFAULT_PROFILE,
  recordOver,
  type Preferences,
  type Profile,
} from './customization_record';

export type ApplyPreferences = (preferences: Preferences) => Promise<void>;

export interface CustomizationState {
  preferences: Preferences;
  profile: Profile;
  loaded: boolean;
  session: number;
  apply: ApplyPreferences;
  load(): Promise<void>;
  /** Back to the defaults, keeping the interface language; nothing is applied again. */
  reset(): void;
}

export function createCustomizationStore(apply: ApplyPreferences = applyPreferences) {
  return create<CustomizationState>()((set, get) => ({
    preferences: DEFAULT_PREFERENCES,
    profile: DEFAULT_PROFILE,
    loaded: false,
    session: 0,
    apply,

    load: async () => {
      const asked = get().session;
      try {
        const record = recordOver(await api.get(CUSTOMIZATION_PATH));
        if (asked === get().session) set(record);
      } catch {
        // A record that cannot be read leaves the values held; the interface goes on with them.
      }
      if (asked !== get().session) return;
      set({ loaded: true });
      await apply(get().preferences);
    },

    reset: () =>
      set((state) => ({
        preferences: { ...DEFAULT_PREFERENCES, ui_language: state.preferences.ui_language },
        profile: DEFAULT_PROFILE,
        loaded: false,
        session: state.session + 1,
      })),
  }));
}

export type CustomizationStore = ReturnType<typeof createCustomizationStore>;

export const customizationStore = createCustomizationStore();
