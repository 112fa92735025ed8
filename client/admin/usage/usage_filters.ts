// The Usage page's filters as its address holds them, and the range it falls back on.
import { USAGE_GROUPINGS, type UsageGrouping, type UsageQuery } from '../api/usage_audit';

export const USAGE_WINDOW_DAYS = 30;

export interface DateRange {
  from: string;
  to: string;
}

function localDate(date: Date): string {
  const pad = (value: number) => String(value).padStart(2, '0');
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/**
 * Thirty calendar days ending on the device's today. Counted on the local calendar, not in 24-hour steps, so a
 * daylight-saving change inside the window neither shortens it nor moves its start; and read on the local
 * calendar, so near midnight the range still ends on the day the administrator sees.
 */
export function defaultUsageRange(now: Date): DateRange {
  const start = new Date(now.getFullYear(), now.getMonth(), now.getDate() - (USAGE_WINDOW_DAYS - 1));
  return { from: localDate(start), to: localDate(now) };
}

function isGrouping(value: string | null): value is UsageGrouping {
  return (USAGE_GROUPINGS as readonly (string | null)[]).includes(value);
}

/** What the rows request and the export send: the address's values where given, else the defaults. */
export function effectiveUsageQuery(params: URLSearchParams, defaults: DateRange): UsageQuery {
  const group = params.get('group_by');
  return {
    from: params.get('from') || defaults.from,
    to: params.get('to') || defaults.to,
    group_by: isGrouping(group) ? group : 'department',
  };
}

/** The address after one filter changed; an emptied filter leaves the address. */
export function withParam(params: URLSearchParams, name: string, value: string): URLSearchParams {
  const next = new URLSearchParams(params);
  if (value === '') next.delete(name);
  else next.set(name, value);
  return next;
}

/** The date in an export's name is the current instant's date in UTC, wherever the device is. */
export function exportDate(now: Date): string {
  return now.toISOString().slice(0, 10);
}

export function usageExportName(now: Date): string {
  return `veyrak-usage-${exportDate(now)}.csv`;
}
