// Profile: full name, the name the assistant uses, and the field of work, saved together.
import { useTranslation } from 'react-i18next';
import { useStore } from 'zustand';
import { Input } from '../../../core/kit';
import { Select } from '../../../core/kit/field/select';
import { customizationSaves } from '../customization/customization_saves';
import { customizationStore } from '../customization/customization_store';
import type { Profile, WorkArea } from '../customization/customization_record';
import { SettingField } from '../dialog/setting_field';
import { DraftForm } from './draft_form';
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
    <DraftForm form={form}>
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
    </DraftForm>
  );
}
