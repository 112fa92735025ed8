// How the console writes numbers, times and missing values: the operating system's locale for digits and
// dates, an em dash wherever a value is absent.
export const DASH = '—';

type Maybe<T> = T | null | undefined;

function isNumber(value: Maybe<number>): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

/** A count with the locale's digit grouping. */
export function formatCount(value: Maybe<number>): string {
  return isNumber(value) ? value.toLocaleString() : DASH;
}

/** A figure with a fixed number of decimals (and the locale's grouping). */
export function formatFixed(value: Maybe<number>, decimals: number): string {
  return isNumber(value)
    ? value.toLocaleString(undefined, { minimumFractionDigits: decimals, maximumFractionDigits: decimals })
    : DASH;
}

export function formatDateTime(value: Maybe<string>): string {
  if (!value) return DASH;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? DASH : date.toLocaleString();
}

export function orDash(value: Maybe<string>): string {
  return value ? value : DASH;
}

const MINUTE_S = 60;
const HOUR_S = 3600;
const DAY_S = 86_400;
const MONTH_S = 30 * DAY_S;

/** "now", whole minutes, hours or days with their letter, or the locale's short date from 30 days on. */
export function formatRelativeAge(value: Maybe<string>, now: number = Date.now()): string {
  if (!value) return DASH;
  const then = new Date(value).getTime();
  if (Number.isNaN(then)) return DASH;
  // An instant in the future (a clock ahead of ours) counts as just now.
  const seconds = Math.max(0, (now - then) / 1000);
  if (seconds < MINUTE_S) return 'now';
  if (seconds < HOUR_S) return `${Math.floor(seconds / MINUTE_S)}m`;
  if (seconds < DAY_S) return `${Math.floor(seconds / HOUR_S)}h`;
  if (seconds < MONTH_S) return `${Math.floor(seconds / DAY_S)}d`;
  return new Date(then).toLocaleDateString();
}
