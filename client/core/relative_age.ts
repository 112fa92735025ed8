// How long ago something happened, as short as a list column allows: the Overview's relative age format.
type Maybe<T> = T | null | undefined;

const DASH = '—';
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
