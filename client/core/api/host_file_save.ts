// The host's save dialog and the write of the chosen file; loaded only inside the desktop host.
import { invoke } from '../host/bridge';

/** Shows the save dialog with the name proposed; the host allows writing only to the path just chosen. */
export async function saveThroughHost(bytes: Uint8Array | ArrayBuffer, fileName: string): Promise<void> {
  const path = await invoke<string | null>('dialog_save', { default_name: fileName });
  if (path === null) return;
  await invoke('fs_write_file', { path }, bytes);
}
