// The toast that ends an upload: how many files were created and, when some were skipped, a collapsed list of the
// first 200 with their reasons, left up long enough to read.
import type { TFunction } from 'i18next';
import { toast } from '../../core/toast/toast';
import { formatByteSize } from '../../core/byte_size';
import type { SkipRecord } from './ingest_filter';

export const SUMMARY_LISTED = 200;
export const SUMMARY_WITH_SKIPS_MS = 15_000;

export function skipReason(t: TFunction, record: SkipRecord): string {
  switch (record.code) {
    case 'server':
      return record.detail || t('tree.reason.notIndexed');
    case 'skipDir':
      return t('tree.reason.skipDir', { name: record.detail });
    case 'skipGlob':
      return t('tree.reason.skipGlob', { glob: record.detail });
    case 'binary':
      return t('tree.reason.binary', { extension: record.detail });
    case 'tooLarge':
      return t('tree.reason.tooLarge', { size: formatByteSize(Number(record.detail)) });
    case 'tooDeep':
      return t('tree.reason.tooDeep', { depth: record.detail });
    case 'empty':
      return t('tree.reason.empty');
  }
}

export function showUploadSummary(t: TFunction, created: number, skipped: readonly SkipRecord[]): void {
  const title = t('tree.uploaded', { count: created });
  if (skipped.length === 0) {
    toast.success(title);
    return;
  }
  const lines = skipped.slice(0, SUMMARY_LISTED).map((record) => `${record.path} — ${skipReason(t, record)}`);
  toast.success(title, {
    duration: SUMMARY_WITH_SKIPS_MS,
    description: (
      <details className="folder-tree__skips">
        <summary>{t('tree.skippedWhy', { count: skipped.length })}</summary>
        <pre>{lines.join('\n')}</pre>
      </details>
    ),
  });
}
