// The audit log's filters and page as its address holds them, the range under the table, and what the export
// sends.
import { AUDIT_PAGE_SIZE, type AuditFilter } from '../api/usage_audit';
import { pageRangeOf } from '../kit/page_range';
import { exportDate, withParam } from '../usage/usage_filters';

export const AUDIT_FILTER_NAMES = [
  'user_id',
  'kind',
  'from',
  'to',
  'q',
] as const satisfies readonly (keyof AuditFilter)[];

/** The kinds the filter offers, in its order; the server may send others. */
export const AUDIT_KINDS = [
  'login',
  'login_failed',
  'chat_request',
  'model_call',
  'tool_call',
  'document_read',
  'kb_search',
  'file_create',
  'code_execution',
  'admin_action',
] as const;

export function auditFilter(params: URLSearchParams): AuditFilter {
  return {
    user_id: params.get('user_id') ?? '',
    kind: params.get('kind') ?? '',
    from: params.get('from') ?? '',
    to: params.get('to') ?? '',
    q: params.get('q') ?? '',
  };
}

/** A hand-edited address must not break the page: anything but a number of 0 or more counts as the start. */
export function auditOffset(params: URLSearchParams): number {
  const text = params.get('offset');
  if (text === null || text.trim() === '') return 0;
  const value = Number(text);
  return Number.isFinite(value) && value > 0 ? Math.floor(value) : 0;
}

/** A changed filter starts again at the first page. */
export function withAuditFilter(params: URLSearchParams, name: keyof AuditFilter, value: string) {
  const next = withParam(params, name, value);
  next.delete('offset');
  return next;
}

/** The first page is the address without an offset. */
export function withAuditOffset(params: URLSearchParams, offset: number) {
  return withParam(params, 'offset', offset > 0 ? String(offset) : '');
}

export function auditRange(offset: number, total: number) {
  return pageRangeOf(offset, total, AUDIT_PAGE_SIZE);
}

/** The export covers a period, whoever and whatever the table is narrowed to. */
export function auditExportQuery(filter: AuditFilter) {
  return { from: filter.from || null, to: filter.to || null };
}

export function auditExportName(now: Date): string {
  return `veyrak-audit-${exportDate(now)}.jsonl`;
}

export type KindTone = 'danger' | 'accent' | 'neutral';

export function kindTone(kind: string): KindTone {
  if (kind === 'login_failed') return 'danger';
  if (kind === 'admin_action') return 'accent';
  return 'neutral';
}

/** The local date and time on a 24-hour clock, whatever clock the locale prefers. */
export function formatAuditTime(ts: string): string {
  const date = new Date(ts);
  if (Number.isNaN(date.getTime())) return ts;
  return date.toLocaleString(undefined, {
    year: 'numeric',
    month: '2-digit',
    day: '2-digit',
    hour: '2-digit',
    minute: '2-digit',
    second: '2-digit',
    hourCycle: 'h23',
  });
}
