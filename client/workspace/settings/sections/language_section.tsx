// Language: the interface language, the language of the answers, and whether built-in skills are translated.
import { useTranslation } from 'react-i18next';
import { useStore } from 'zustand';
import { LANGUAGES, type Language } from '../../../core/i18n/catalogues';
import { Select } from '../../../core/kit/field/select';
import { Switch } from '../../../core/kit/field/switch';
import { translateBuiltinStore } from '../../skills/display';
import type { ResponseLanguage } from '../customization/customization_record';
import { customizationSaves } from '../customization/customization_saves';
import { customizationStore } from '../customization/customization_store';
import { SettingField } from '../dialog/setting_field';
import { reportSave, saveChoice } from './save_outcome';

/** Each language under its own name, the same in every interface language. */
const LANGUAGE_NAMES: Record<Language, string> = { en: 'English', ru: 'Русский', hy: 'Հայերեն' };

/** The three languages as choices, each written in its own script. */
function LanguageOptions() {
  return LANGUAGES.map((language) => (
    <option key={language} value={language} lang={language}>
      {LANGUAGE_NAMES[language]}
    </option>
  ));
}

export function LanguageSection() {
  const { t } = useTranslation('settings');
  const preferences = useStore(customizationStore, (state) => state.preferences);
  const translate = useStore(translateBuiltinStore, (state) => state.translate);
  return (
    <div className="settings-form">
      <SettingField id="uiLanguage">
        <Select
          label={t('language.uiLanguage')}
          hint={t('language.uiLanguageHint')}
          value={preferences.ui_language}
          onChange={(event) =>
            void reportSave(customizationSaves.setInterfaceLanguage(event.target.value as Language))
          }
        >
          <LanguageOptions />
        </Select>
      </SettingField>
      <SettingField id="responseLanguage">
        <Select
          label={t('language.responseLanguage')}
          hint={t('language.responseLanguageHint')}
          value={preferences.response_language}
          onChange={(event) => saveChoice({ response_language: event.target.value as ResponseLanguage })}
        >
          <option value="auto">{t('language.matchMessage')}</option>
          <LanguageOptions />
        </Select>
      </SettingField>
      <SettingField id="translateBuiltinSkills">
        <Switch
          label={t('language.translateBuiltinSkills')}
          description={t('language.translateBuiltinSkillsHint')}
          checked={translate}
          onCheckedChange={(checked) => translateBuiltinStore.getState().setTranslate(checked)}
        />
      </SettingField>
    </div>
  );
}
