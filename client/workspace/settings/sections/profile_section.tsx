// Profile: full name, the name the assistant uses, and the field of work, saved together.
import { useTranslation } from 'react-i18next';
import { useStore } from 'zustand';
import { Button, Input } from '../../../core/kit';
import { Select } from '../../../core/kit/field/select';
import { customizationSaves } from '../customization/customization_saves';
import { customizationStore } from '../customization/customization_store';
import type { Profile, WorkArea } from '../customization/customization_record';
import { SettingField } from '../dialog/setting_field';
import { useDraft } from './use_draft';

const WORK_AREAS: readonly Exclude<WorkArea, ''>[] = [
  'engineering',
  'analysis',
  'legal',
  'compliance',
  'operations',
  'other',
];

export function ProfileSection() {
  const { t } = useTranslation('settings');
  const profile = useStore(customizationStore, (state) => state.profile);
  const form = useDraft<Profile>(profile, (draft) => customizationSaves.updateProfile(draft));
  return (
    <form
      className="settings-form"
      onSubmit={(event) => {
        event.preventDefault();
        void form.submit();
      }}
    >
      <SettingField id="fullName">
        <Input
          label={t('profile.fullName')}
          hint={t('profile.fullNameHint')}
          placeholder={t('profile.fullNamePlaceholder')}
          autoComplete="name"
          value={form.draft.full_name}
          onChange={(event) => form.edit({ full_name: event.target.value })}
        />
      </SettingField>
      <SettingField id="callName">
        <Input
          label={t('profile.callName')}
          hint={t('profile.callNameHint')}
          placeholder={t('profile.callNamePlaceholder')}
          autoComplete="given-name"
          value={form.draft.call_name}
          onChange={(event) => form.edit({ call_name: event.target.value })}
        />
      </SettingField>
      <SettingField id="workDescription">
        <Select
          label={t('profile.workDescription')}
          hint={t('profile.workDescriptionHint')}
          value={form.draft.work_description}
          onChange={(event) => form.edit({ work_description: event.target.value as WorkArea })}
        >
          <option value="">{t('profile.workPlaceholder')}</option>
          {WORK_AREAS.map((area) => (
            <option key={area} value={area}>
              {t(`profile.workAreas.${area}`)}
            </option>
          ))}
        </Select>
      </SettingField>
      <div className="settings-form__actions">
        <Button type="submit" variant="primary" disabled={!form.changed || form.saving} loading={form.saving}>
          {t('actions.save')}
        </Button>
      </div>
    </form>
  );
}
