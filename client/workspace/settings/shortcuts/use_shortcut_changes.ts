// Create, update and delete as the settings section runs them: the list is refreshed before the success toast,
// so the toast never announces a change the list does not show yet; a failure toasts the shortcut error text and
// leaves the caller's form or dialog open.
import { useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from '../../../core/toast/toast';
import {
  refreshShortcuts,
  shortcutApi,
  shortcutErrorText,
  type ShortcutFields,
} from '../../../chat/slash_commands';

type Toast = 'shortcuts.toast.created' | 'shortcuts.toast.updated' | 'shortcuts.toast.deleted';

export function useShortcutChanges() {
  const { t } = useTranslation('settings');
  const queryClient = useQueryClient();
  const [busy, setBusy] = useState(false);

  /** True when the change went through. */
  const run = async (request: () => Promise<unknown>, done: Toast): Promise<boolean> => {
    setBusy(true);
    try {
      await request();
    } catch (error) {
      setBusy(false);
      toast.error(shortcutErrorText(error));
      return false;
    }
    await refreshShortcuts(queryClient);
    setBusy(false);
    toast.success(t(done));
    return true;
  };

  return {
    busy,
    save: (fields: ShortcutFields, editingId?: string) =>
      editingId === undefined
        ? run(() => shortcutApi.create(fields), 'shortcuts.toast.created')
        : run(() => shortcutApi.update(editingId, fields), 'shortcuts.toast.updated'),
    remove: (id: string) => run(() => shortcutApi.remove(id), 'shortcuts.toast.deleted'),
  };
}
