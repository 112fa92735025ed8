// Files named by "file://" addresses, read through the desktop host's file service (which itself allows only
// its read scope). In a browser nothing can be read.
import { mimeTypeForName } from './mime_types';

export interface AddressReading {
  files: File[];
  errors: string[];
  /** The paths that gave no file, in drop order, for telling the user which ones were left out. */
  unread: string[];
}

export const NOT_DESKTOP = 'not desktop';

const FILE_ADDRESS = 'file://';

/**
 * "file:///C:/a%20b.txt" → "C:/a b.txt"; "file:///home/u/x" → "/home/u/x". A plain path (what the host's own drop
 * events carry) is already decoded and stays as it is, so a "%" in a file name survives.
 */
export function addressToPath(address: string): string {
  if (!address.startsWith(FILE_ADDRESS)) return address;
  const path = decodeURIComponent(address.slice(FILE_ADDRESS.length));
  return /^\/[A-Za-z]:/.test(path) ? path.slice(1) : path;
}

export function nameOfPath(path: string): string {
  return path.split(/[/\\]/).pop() || 'file';
}

export async function readFileAddresses(
  addresses: readonly string[],
  host: { readFile(path: string): Promise<Uint8Array> } | null,
): Promise<AddressReading> {
  if (!host) return { files: [], errors: [NOT_DESKTOP], unread: [...addresses] };
  const results = await Promise.all(
    addresses.map(async (address): Promise<File | { path: string; error: string }> => {
      let path = address;
      try {
        path = addressToPath(address);
        const bytes = await host.readFile(path);
        const name = nameOfPath(path);
        return new File([bytes as BlobPart], name, { type: mimeTypeForName(name) });
      } catch (error) {
        return { path, error: `${path}: ${error instanceof Error ? error.message : String(error)}` };
      }
    }),
  );
  const files = results.filter((result): result is File => result instanceof File);
  const failures = results.filter(
    (result): result is { path: string; error: string } => !(result instanceof File),
  );
  const errors = failures.map((failure) => failure.error);
  if (errors.length > 0) console.warn('Dropped files could not be read', errors);
  return { files, errors, unread: failures.map((failure) => failure.path) };
}
