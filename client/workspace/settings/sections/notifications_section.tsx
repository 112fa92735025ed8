// Notifications: whether to be told when an answer is ready, saved at once.
import { useTranslation } from 'react-i18next';
import { useStore } from 'zustand';
import { Switch } from '../../../core/kit/field/switch';
import { customizationStore } from '../customization/customization_store';
import { SettingField } from '../dialog/setting_field';
import { saveChoice } from './save_outcome';

export function NotificationsSection() {
  const { t } = useTranslation('settings');
  const notify = useStore(customizationStore, (state) => state.preferences.notify_on_completion);
  return (
    <div className="settings-form">
      <SettingField id="notifyOnCompletion">
        <Switch
          label={t('notifications.notifyOnCompletion')}
          description={t('notifications.notifyOnCompletionHint')}
          checked={notify}
          onCheckedChange={(checked) => saveChoice({ notify_on_completion: checked })}
        />
      </SettingField>
    </div>
  );
}
