// Preferences: the standing instructions for the assistant, compared and saved exactly as typed.
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStore } from 'zustand';
import { Textarea } from '../../../core/kit/field/textarea';
import { customizationSaves } from '../customization/customization_saves';
import { customizationStore } from '../customization/customization_store';
import { SettingField } from '../dialog/setting_field';
import { DraftForm } from './draft_form';
import { useDraft } from './use_draft';

export function PreferencesSection() {
  const { t } = useTranslation('settings');
  const instructions = useStore(customizationStore, (state) => state.preferences.personal_instructions);
  const stored = useMemo(() => ({ personal_instructions: instructions }), [instructions]);
  const form = useDraft(stored, (draft) => customizationSaves.updatePreferences(draft));
  return (
    <DraftForm form={form}>
      <SettingField id="personalInstructions">
        <Textarea
          className="settings-form__instructions"
          label={t('preferences.personalInstructions')}
          hint={t('preferences.personalInstructionsHint')}
          placeholder={t('preferences.placeholder')}
          minRows={6}
          maxRows={18}
          value={form.draft.personal_instructions}
          onChange={(event) => form.edit({ personal_instructions: event.target.value })}
        />
      </SettingField>
    </DraftForm>
  );
}
