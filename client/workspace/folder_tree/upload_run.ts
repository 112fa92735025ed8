// One tree upload from picked files to the summary: filter against the ingest limits, send the batches strictly one
// after another (each followed by a finished refresh), count what the server created and what it refused, and end
// in exactly one of: the summary, the failure toast followed by the summary, or the cancel notice.
import { isAbortError } from '../../core/api/errors';
import { cutBatches } from './batches';
import { filterIngest, type PickedFile, type SkipRecord } from './ingest_filter';
import type { IngestLimits } from './tree_model';

export interface UploadAnswer {
  created: number;
  items: { filename: string; status: string; skip_reason?: string | null }[];
}

export interface UploadProgress {
  total: number;
  done: number;
  skipped: number;
  cancel: () => void;
}

export interface UploadSteps {
  expand: (folderId: string) => void;
  /** The limits, or null when they cannot be had (then nothing is filtered). */
  limits: () => Promise<IngestLimits | null>;
  sendBatch: (batch: PickedFile[], target: string | null, signal: AbortSignal) => Promise<UploadAnswer>;
  refresh: () => Promise<void>;
  progress: (state: UploadProgress | null) => void;
  failed: (error: unknown) => void;
  cancelled: () => void;
  summary: (created: number, skipped: SkipRecord[]) => void;
}

export async function runTreeUpload(
  picked: readonly PickedFile[],
  target: string | null,
  steps: UploadSteps,
): Promise<void> {
  if (picked.length === 0) return;
  if (target !== null) steps.expand(target);
  const { kept, skipped } = filterIngest(picked, await steps.limits().catch(() => null));
  const controller = new AbortController();
  const cancel = () => controller.abort();
  let created = 0;
  let done = 0;
  const report = () => steps.progress({ total: kept.length, done, skipped: skipped.length, cancel });
  if (kept.length > 0) report();
  try {
    for (const batch of cutBatches(kept)) {
      if (controller.signal.aborted) break;
      const answer = await steps.sendBatch(batch, target, controller.signal);
      for (const item of answer.items) {
        if (item.status === 'skipped') {
          skipped.push({ path: item.filename, code: 'server', detail: item.skip_reason ?? '' });
        }
      }
      created += answer.created;
      done += batch.length;
      report();
      await steps.refresh();
    }
  } catch (error) {
    if (!isAbortError(error, controller.signal)) steps.failed(error);
  } finally {
    steps.progress(null);
  }
  if (controller.signal.aborted) {
    steps.cancelled();
    await steps.refresh();
    return;
  }
  steps.summary(created, skipped);
}
