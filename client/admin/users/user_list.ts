// The user list's rules that are easy to get wrong: sorting, paging, the shortened id, and the file name of an
// account's export.
import type { UserListQuery, UserSortKey } from '../api/accounts';
import { pageRangeOf } from '../kit/page_range';

export const PAGE_SIZE = 10;
export const SEARCH_DELAY_MS = 250;

export interface ListState {
  search: string;
  sort: UserSortKey;
  order: 'asc' | 'desc';
  offset: number;
}

export const INITIAL_LIST: ListState = { search: '', sort: 'username', order: 'asc', offset: 0 };

export function listQuery(state: ListState): UserListQuery {
  return { q: state.search, sort: state.sort, order: state.order, limit: PAGE_SIZE, offset: state.offset };
}

/** The active column flips its order; another column starts ascending. Either way the list starts again. */
export function sortedBy(state: ListState, column: UserSortKey): ListState {
  const order = state.sort === column && state.order === 'asc' ? 'desc' : 'asc';
  return { ...state, sort: column, order, offset: 0 };
}

export function searchedFor(state: ListState, search: string): ListState {
  return search === state.search ? state : { ...state, search, offset: 0 };
}

export function pageRange(offset: number, total: number) {
  return pageRangeOf(offset, total, PAGE_SIZE);
}

/**
 * After rows were deleted the page may lie past the end: the last page that still has rows, or the first
 * when none are left.
 */
export function clampedOffset(offset: number, total: number): number {
  if (offset < total) return offset;
  return Math.max(0, Math.ceil(total / PAGE_SIZE) - 1) * PAGE_SIZE;
}

const SHORT_ID_LIMIT = 12;

export function shortId(id: string): string {
  return id.length > SHORT_ID_LIMIT ? `${id.slice(0, 8)}…` : id;
}

export const MIN_PASSWORD_LENGTH = 8;

/** Counted as typed: blanks count too. */
export function passwordLongEnough(password: string): boolean {
  return password.length >= MIN_PASSWORD_LENGTH;
}

/** Only the exact username confirms, letter case and blanks included, and never while a hold is on. */
export function erasureConfirmed(typed: string, username: string, held: boolean): boolean {
  return !held && typed === username;
}

/** Characters that file systems refuse in a name become "-". */
export function fileNamePart(text: string): string {
  return text.replace(/[\\/:*?"<>|]/g, '-');
}

/** The date in the name is the current instant's date in UTC, wherever the device is. */
export function exportFileName(username: string | undefined, now: Date): string {
  return `veyrak-user-${fileNamePart(username || 'account')}-${now.toISOString().slice(0, 10)}.zip`;
}
