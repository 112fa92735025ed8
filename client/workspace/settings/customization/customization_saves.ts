// The saving operations of the customization store. Saves are optimistic and not queued: the store changes and
// the preferences apply at once, the request carries only the part that changed, and a refusal puts back only
// the fields that no later change has touched since (see SaveLedger). Answers that land after the session
// changed are dropped.
import { api } from '../../../core/api/api_client';
import { errorText } from '../../../core/api/errors';
import type { Language } from '../../../core/i18n/catalogues';
import { CUSTOMIZATION_PATH, type Preferences, type Profile } from './customization_record';
import { customizationStore, type CustomizationState, type CustomizationStore } from './customization_store';
import { SaveLedger } from './save_ledger';

type Group = 'preferences' | 'profile';
type FieldValue = Preferences[keyof Preferences] | Profile[keyof Profile];

export interface CustomizationSaves {
  setInterfaceLanguage(language: Language): Promise<void>;
  updatePreferences(part: Partial<Preferences>): Promise<void>;
  updateProfile(part: Partial<Profile>): Promise<void>;
}

export function createCustomizationSaves(store: CustomizationStore): CustomizationSaves {
  // One ledger per session: changes of a session that has ended settle into a ledger nobody reads.
  let ledger = new SaveLedger<FieldValue>();
  let ledgerSession = store.getState().session;

  async function save(group: Group, part: Partial<Preferences> | Partial<Profile>): Promise<void> {
    const { session: asked, apply } = store.getState();
    if (ledgerSession !== asked) {
      ledger = new SaveLedger<FieldValue>();
      ledgerSession = asked;
    }
    const changes = ledger;
    const held = store.getState()[group] as unknown as Record<string, FieldValue>;
    const entries = Object.entries(part).map(([name, value]) =>
      changes.begin(`${group}.${name}`, held[name]!, value),
    );
    store.setState({ [group]: { ...held, ...part } } as Partial<CustomizationState>);
    const applied = group === 'preferences' ? apply(store.getState().preferences) : Promise.resolve();
    let failure: unknown = null;
    try {
      await api.patch(CUSTOMIZATION_PATH, { [group]: part });
    } catch (error) {
      failure = error;
    }
    if (asked !== store.getState().session) return;
    const shown: Record<string, FieldValue> = {};
    for (const entry of entries) {
      const value = changes.settle(entry, failure === null);
      if (value !== undefined) shown[entry.field.slice(group.length + 1)] = value;
    }
    if (failure === null) return applied;
    store.setState({ [group]: { ...store.getState()[group], ...shown } } as Partial<CustomizationState>);
    if (group === 'preferences') await apply(store.getState().preferences);
    throw new Error(errorText(failure));
  }

  return {
    setInterfaceLanguage: (language) => save('preferences', { ui_language: language }),
    updatePreferences: (part) => save('preferences', part),
    updateProfile: (part) => save('profile', part),
  };
}

export const customizationSaves = createCustomizationSaves(customizationStore);
