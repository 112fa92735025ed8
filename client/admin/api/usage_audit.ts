// Usage figures and the audit trail: the records as the server sends them and the query options of their pages.
import { keepPreviousData, queryOptions } from '@tanstack/react-query';
import { api } from '../../core/api/api_client';
import { adminKeys } from './admin_keys';

export const USAGE_GROUPINGS = ['department', 'user', 'model', 'day'] as const;
export type UsageGrouping = (typeof USAGE_GROUPINGS)[number];

export interface UsageQuery {
  from: string;
  to: string;
  group_by: UsageGrouping;
}

export interface UsageCounters {
  requests: number;
  prompt_tokens: number;
  completion_tokens: number;
  reasoning_tokens: number;
  tool_calls: number;
  errors: number;
}

export interface UsageRow extends UsageCounters {
  key: string;
  label: string;
}

export interface UsageAnswer {
  rows: UsageRow[];
  totals?: UsageCounters | null;
}

export interface UsageDay {
  key: string;
  label: string;
  requests: number;
}

export interface AuditFilter {
  user_id: string;
  kind: string;
  from: string;
  to: string;
  q: string;
}

export interface AuditEntry {
  id: string;
  ts: string;
  user: { username: string } | null;
  kind: string;
  summary: string;
  details: unknown;
}

export interface AuditPage {
  items: AuditEntry[];
  total: number;
}

export interface ChainVerification {
  ok: boolean;
  checked: number;
  first_bad_id: string | null;
  last_hash: string | null;
}

export interface SinkStatus {
  name: string;
  enabled: boolean;
  delivered: number;
  dropped: number;
  last_error: string | null;
}

export interface SinkTestResult {
  name: string;
  ok: boolean;
}

export const AUDIT_PAGE_SIZE = 50;

/** The previous answer stays on screen while another range or grouping loads. */
export function usageQuery(query: UsageQuery) {
  return queryOptions({
    queryKey: adminKeys.usageRows(query),
    queryFn: ({ signal }) => api.get<UsageAnswer>('/admin/usage', { signal, query: { ...query } }),
    placeholderData: keepPreviousData,
  });
}

export function usageSummaryQuery() {
  return queryOptions({
    queryKey: adminKeys.usageSummary,
    queryFn: ({ signal }) =>
      api.get<{ rows: UsageDay[] }>('/admin/usage/summary', { signal }).then((answer) => answer.rows),
  });
}

/** Empty filters stay out of the address; the page size and offset always travel. */
export function auditPageQuery(filter: AuditFilter, offset: number) {
  const query = { ...filter, limit: AUDIT_PAGE_SIZE, offset };
  return queryOptions({
    queryKey: adminKeys.auditPage(query),
    queryFn: ({ signal }) => api.get<AuditPage>('/admin/audit', { signal, query }),
    placeholderData: keepPreviousData,
  });
}

export function sinkStatusQuery() {
  return queryOptions({
    queryKey: adminKeys.auditSinks,
    queryFn: ({ signal }) =>
      api
        .get<{ sinks: SinkStatus[] }>('/admin/audit/sinks/status', { signal })
        .then((answer) => answer.sinks),
  });
}
