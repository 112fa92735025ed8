// Appearance: the chat font with a preview in it, and motion; each change is saved at once.
import { useTranslation } from 'react-i18next';
import { useStore } from 'zustand';
import { Select } from '../../../core/kit/field/select';
import { CHAT_FONTS, fontStack, type ChatFont } from '../customization/customization_record';
import { customizationStore } from '../customization/customization_store';
import { SettingField } from '../dialog/setting_field';
import { saveChoice } from './save_outcome';

export function AppearanceSection() {
  const { t } = useTranslation('settings');
  const font = useStore(customizationStore, (state) => state.preferences.chat_font);
  const reduceMotion = useStore(customizationStore, (state) => state.preferences.reduce_motion);
  return (
    <div className="settings-form">
      <SettingField id="chatFont">
        <Select
          label={t('appearance.chatFont')}
          hint={t('appearance.chatFontHint')}
          value={font}
          onChange={(event) => saveChoice({ chat_font: event.target.value as ChatFont })}
        >
          {CHAT_FONTS.map(({ id, label }) => (
            <option key={id} value={id}>
              {label}
            </option>
          ))}
        </Select>
        <p className="settings-form__preview" style={{ fontFamily: fontStack(font) }}>
          {t('appearance.preview')}
        </p>
      </SettingField>
      <SettingField id="reduceMotion">
        <Select
          label={t('appearance.reduceMotion')}
          hint={t('appearance.reduceMotionHint')}
          value={reduceMotion ? 'reduced' : 'full'}
          onChange={(event) => saveChoice({ reduce_motion: event.target.value === 'reduced' })}
        >
          <option value="full">{t('appearance.motion.full')}</option>
          <option value="reduced">{t('appearance.motion.reduced')}</option>
        </Select>
      </SettingField>
    </div>
  );
}
