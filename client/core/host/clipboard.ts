// Reading an image from the system clipboard; the host offers no other clipboard operation.
import { invoke } from './bridge';
import { HostImage, type HostImageHandle } from './image';

/** Resolves with null when the clipboard holds no image. */
export async function readClipboardImage(): Promise<HostImage | null> {
  const handle = await invoke<HostImageHandle | null>('clipboard_read_image');
  return handle ? new HostImage(handle) : null;
}
