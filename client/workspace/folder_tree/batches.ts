// Upload batches: at most 50 files and 20 MiB each; a file larger than that travels alone.
export const BATCH_MAX_FILES = 50;
export const BATCH_MAX_BYTES = 20 * 1024 * 1024;

export function cutBatches<T extends { file: { size: number } }>(entries: readonly T[]): T[][] {
  const batches: T[][] = [];
  let current: T[] = [];
  let bytes = 0;
  for (const entry of entries) {
    const size = entry.file.size;
    if (current.length > 0 && (current.length >= BATCH_MAX_FILES || bytes + size > BATCH_MAX_BYTES)) {
      batches.push(current);
      current = [];
      bytes = 0;
    }
    current.push(entry);
    bytes += size;
  }
  if (current.length > 0) batches.push(current);
  return batches;
}
