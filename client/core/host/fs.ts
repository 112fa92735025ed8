// The host's file access: reads inside the home, temporary and media folders; writes only to paths
// chosen in the save dialog of the same window.
import { invoke } from './bridge';
import { invokeForBytes, invokeForRid } from './host_values';

export async function readFile(path: string): Promise<Uint8Array> {
  return invokeForBytes(invoke('fs_read_file', { path }), 'fs_read_file');
}

export async function writeFile(path: string, bytes: Uint8Array): Promise<void> {
  await invoke('fs_write_file', { path }, bytes);
}

/** A file open for writing; written in pieces, then closed. */
export interface WritableHostFile {
  write(bytes: Uint8Array): Promise<void>;
  close(): Promise<void>;
}

export async function openFile(path: string): Promise<WritableHostFile> {
  const rid = await invokeForRid(invoke('fs_open', { path }), 'fs_open');
  return {
    write: async (bytes) => void (await invoke('fs_write', { rid }, bytes)),
    close: async () => void (await invoke('fs_close', { rid })),
  };
}
