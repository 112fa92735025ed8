// The host's native save-as dialog. A chosen path becomes writable through the file service.
import { invoke } from './bridge';

/** Resolves with the chosen path, or null when the user cancels. */
export function saveDialog(defaultName: string): Promise<string | null> {
  return invoke<string | null>('dialog_save', { default_name: defaultName });
}
