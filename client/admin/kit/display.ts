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

export { formatRelativeAge } from '../../core/relative_age';
