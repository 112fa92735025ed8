// How the sections report a save: the error's message as an error toast, and for the forms "Changes saved".
import { toast } from '../../../core/toast/toast';
import { i18n } from '../../../core/i18n/i18n';
import type { Preferences } from '../customization/customization_record';
import { customizationSaves } from '../customization/customization_saves';

/** Runs a save; a failure toasts its message. Resolves true when the save went through. */
export async function reportSave(save: Promise<void>, successToast = false): Promise<boolean> {
  try {
    await save;
    if (successToast) toast.success(i18n.t('settings:toast.saved'));
    return true;
  } catch (error) {
    toast.error(error instanceof Error ? error.message : String(error));
    return false;
  }
}

/** A choice saved as soon as it is made, as the appearance, notification and language choices are. */
export function saveChoice(part: Partial<Preferences>): void {
  void reportSave(customizationSaves.updatePreferences(part));
}
