// Splits picked files into the ones worth sending and skip records, with the checks in a fixed order so the first
// reason found is the one reported. The server repeats these checks.
import type { IngestLimits } from './tree_model';

export interface PickedFile {
  file: File;
  /** "/" or "\" separated, starting with the picked folder's name for folder picks. */
  relativePath: string;
}

export type SkipCode = 'tooDeep' | 'skipDir' | 'skipGlob' | 'binary' | 'tooLarge' | 'empty';

export interface SkipRecord {
  path: string;
  code: SkipCode | 'server';
  detail: string;
}

const compiled = new Map<string, RegExp>();

/** An anchored, case-insensitive match of one path segment: "*" any run, "?" one character, the rest literal. */
export function matchesGlob(glob: string, segment: string): boolean {
  let pattern = compiled.get(glob);
  if (!pattern) {
    const source = Array.from(glob, (char) =>
      char === '*' ? '[^/]*' : char === '?' ? '[^/]' : char.replace(/[\\^$.|+()[\]{}]/g, '\\$&'),
    ).join('');
    pattern = new RegExp(`^${source}$`, 'iu');
    compiled.set(glob, pattern);
  }
  return pattern.test(segment);
}

/** From the name's last dot, lower-cased; none when the only dot leads the name (".env"). */
export function extensionOf(name: string): string {
  const dot = name.lastIndexOf('.');
  return dot <= 0 ? '' : name.slice(dot).toLowerCase();
}

function skipOf(picked: PickedFile, limits: IngestLimits): Omit<SkipRecord, 'path'> | null {
  const segments = picked.relativePath.replace(/\\/g, '/').split('/').filter(Boolean);
  const name = (segments.at(-1) ?? picked.file.name).toLowerCase();
  if (segments.length > limits.max_depth) return { code: 'tooDeep', detail: String(limits.max_depth) };
  const skipDirs = new Set(limits.skip_dirs.map((dir) => dir.toLowerCase()));
  const skipped = segments
    .slice(0, -1)
    .find(
      (dir) => skipDirs.has(dir.toLowerCase()) || limits.skip_globs.some((glob) => matchesGlob(glob, dir)),
    );
  if (skipped !== undefined) return { code: 'skipDir', detail: `${skipped}/` };
  const glob = limits.skip_globs.find((entry) => matchesGlob(entry, name));
  if (glob !== undefined) return { code: 'skipGlob', detail: glob };
  const extension = extensionOf(name);
  if (extension && limits.binary_extensions.some((entry) => entry.toLowerCase() === extension)) {
    return { code: 'binary', detail: extension };
  }
  if (picked.file.size > limits.max_file_bytes)
    return { code: 'tooLarge', detail: String(limits.max_file_bytes) };
  if (picked.file.size <= 0) return { code: 'empty', detail: '' };
  return null;
}

export function filterIngest(
  picked: readonly PickedFile[],
  limits: IngestLimits | null,
): { kept: PickedFile[]; skipped: SkipRecord[] } {
  if (!limits) return { kept: [...picked], skipped: [] };
  const kept: PickedFile[] = [];
  const skipped: SkipRecord[] = [];
  for (const entry of picked) {
    const skip = skipOf(entry, limits);
    if (skip) skipped.push({ path: entry.relativePath, ...skip });
    else kept.push(entry);
  }
  return { kept, skipped };
}
