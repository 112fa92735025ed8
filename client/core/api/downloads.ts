// Export downloads of the administration console and saving bytes to a file on the device.
import { isDesktopHost } from '../host/bridge';
import { loadHostService } from '../host/host_services';
import { authHeaders } from './api_client';
import { buildExportUrl, type Query } from './api_url';

/**
 * Fetches an export as raw bytes. Failures stay plain: no answer is raised as the platform raised it, and an
 * error answer neither becomes an ApiError nor signs the session out.
 */
export async function downloadExport(path: string, query?: Query): Promise<Uint8Array<ArrayBuffer>> {
  const response = await fetch(buildExportUrl(path, query), { headers: authHeaders() });
  if (!response.ok) throw new Error(`Export failed: ${response.status} ${response.statusText}`);
  return new Uint8Array(await response.arrayBuffer());
}

export type FileBytes = Uint8Array<ArrayBuffer> | ArrayBuffer;

function downloadInBrowser(bytes: FileBytes, fileName: string): void {
  const address = URL.createObjectURL(new Blob([bytes]));
  const link = document.createElement('a');
  link.href = address;
  link.download = fileName;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  // Released on the next turn, once the browser has taken the download over.
  setTimeout(() => URL.revokeObjectURL(address), 0);
}

async function saveThroughHost(bytes: FileBytes, fileName: string): Promise<boolean> {
  const [dialog, fs] = await Promise.all([loadHostService('dialog'), loadHostService('fs')]);
  const path = await dialog.saveDialog(fileName);
  // The host allows writing only to the path just chosen; a cancelled dialog is not a failure.
  if (path === null) return false;
  await fs.writeFile(path, bytes instanceof ArrayBuffer ? new Uint8Array(bytes) : bytes);
  return true;
}

/**
 * Saves through the host's save dialog, or as a browser download (which counts as saved). True when the file
 * was saved, false when the dialog was cancelled, so that a "downloaded" message follows only a real save.
 */
export function saveToFile(bytes: FileBytes, fileName: string): Promise<boolean> {
  if (isDesktopHost()) return saveThroughHost(bytes, fileName);
  downloadInBrowser(bytes, fileName);
  return Promise.resolve(true);
}
