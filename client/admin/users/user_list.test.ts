import { describe, expect, it } from 'vitest';
import {
  clampedOffset,
  erasureConfirmed,
  exportFileName,
  INITIAL_LIST,
  listQuery,
  pageRange,
  passwordLongEnough,
  searchedFor,
  shortId,
  sortedBy,
  type ListState,
} from './user_list';

describe('paging', () => {
  it.each<[string, number, number, string, boolean, boolean]>([
    ['ten users fill one page', 0, 10, '1–10', false, false],
    ['eleven users need a second page', 0, 11, '1–10', false, true],
    ['the second page', 10, 11, '11–11', true, false],
    ['no users', 0, 0, '0–0', false, false],
    ['a middle page', 20, 45, '21–30', true, true],
  ])('%s', (_name, offset, total, range, hasPrevious, hasNext) => {
    const page = pageRange(offset, total);
    expect(`${page.from}–${page.to}`).toBe(range);
    expect([page.hasPrevious, page.hasNext]).toEqual([hasPrevious, hasNext]);
  });

  it.each<[string, number, number]>([
    ['previous from the second page', 10, 0],
    ['previous never goes below zero', 5, 0],
  ])('%s', (_name, offset, previous) => {
    expect(pageRange(offset, 100).previous).toBe(previous);
  });

  it.each<[string, number, number, number]>([
    ['a page that still has rows stays', 10, 11, 10],
    ['the last row of the last page deleted', 10, 10, 0],
    ['every row of a later page deleted', 30, 12, 10],
    ['nothing left', 10, 0, 0],
  ])('%s', (_name, offset, total, expected) => {
    expect(clampedOffset(offset, total)).toBe(expected);
  });
});

describe('search and sort reset the offset', () => {
  const onThirdPage: ListState = { ...INITIAL_LIST, offset: 20 };
  it.each<[string, ListState, Partial<ListState>]>([
    ['a new search', searchedFor(onThirdPage, 'ann'), { search: 'ann', offset: 0 }],
    ['the same search keeps the page', searchedFor(onThirdPage, ''), { offset: 20 }],
    [
      'the active column flips',
      sortedBy(onThirdPage, 'username'),
      { sort: 'username', order: 'desc', offset: 0 },
    ],
    ['flipped back', sortedBy({ ...onThirdPage, order: 'desc' }, 'username'), { order: 'asc', offset: 0 }],
    [
      'another column starts ascending',
      sortedBy({ ...onThirdPage, order: 'desc' }, 'role'),
      { sort: 'role', order: 'asc', offset: 0 },
    ],
  ])('%s', (_name, state, expected) => {
    expect(state).toMatchObject(expected);
  });

  it('asks for pages of ten with the applied search', () => {
    expect(listQuery({ search: 'ann', sort: 'role', order: 'desc', offset: 10 })).toEqual({
      q: 'ann',
      sort: 'role',
      order: 'desc',
      limit: 10,
      offset: 10,
    });
  });
});

describe('ID cell', () => {
  it.each<[string, string]>([
    ['abcdefghijkl', 'abcdefghijkl'],
    ['abcdefghijklm', 'abcdefgh…'],
    ['short', 'short'],
    ['', ''],
  ])('%s → %s', (id, shown) => {
    expect(shortId(id)).toBe(shown);
  });
});

describe('confirmations', () => {
  it.each<[string, string, boolean]>([
    ['seven characters', '1234567', false],
    ['eight characters', '12345678', true],
    ['eight blanks count as typed', '        ', true],
    ['seven with a trailing blank', 'abcdef ', false],
  ])('reset with %s', (_name, password, enabled) => {
    expect(passwordLongEnough(password)).toBe(enabled);
  });

  it.each<[string, string, boolean, boolean]>([
    ['the exact username', 'Ann.Lee', false, true],
    ['another letter case', 'ann.lee', false, false],
    ['a trailing blank', 'Ann.Lee ', false, false],
    ['nothing typed', '', false, false],
    ['the exact username under a hold', 'Ann.Lee', true, false],
  ])('erase with %s', (_name, typed, held, enabled) => {
    expect(erasureConfirmed(typed, 'Ann.Lee', held)).toBe(enabled);
  });
});

describe('export file name', () => {
  // Late on the 31st in a zone far west of UTC it is already the 1st in UTC, and the name says so.
  const lateEvening = new Date('2027-01-01T03:30:00Z');
  it.each<[string, string | undefined, string]>([
    ['a plain username', 'ann', 'veyrak-user-ann-2027-01-01.zip'],
    [
      'characters file systems refuse',
      'a\\b/c:d*e?f"g<h>i|j',
      'veyrak-user-a-b-c-d-e-f-g-h-i-j-2027-01-01.zip',
    ],
    ['no username', undefined, 'veyrak-user-account-2027-01-01.zip'],
    ['an empty username', '', 'veyrak-user-account-2027-01-01.zip'],
  ])('%s', (_name, username, expected) => {
    expect(exportFileName(username, lateEvening)).toBe(expected);
  });
});
