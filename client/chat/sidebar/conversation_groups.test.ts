import { afterEach, describe, expect, it } from 'vitest';
import type { ConversationSummary } from '../conversations/records';
import { dateGroupOf, groupConversations } from './conversation_groups';

const savedZone = process.env.TZ;
afterEach(() => {
  process.env.TZ = savedZone;
});

/** A local wall-clock time in the zone under test, as the server's ISO text in UTC. */
function localIso(year: number, month: number, day: number, hour = 0, minute = 0, second = 0): string {
  return new Date(year, month - 1, day, hour, minute, second).toISOString();
}

describe('date group of a conversation', () => {
  const zones = ['UTC', 'Asia/Yerevan', 'America/Los_Angeles', 'Pacific/Kiritimati'];
  const cases: [string, () => string, string][] = [
    ['midnight today', () => localIso(2026, 6, 10), 'today'],
    ['the last second of yesterday', () => localIso(2026, 6, 9, 23, 59, 59), 'yesterday'],
    ['23:59 yesterday', () => localIso(2026, 6, 9, 23, 59), 'yesterday'],
    ['midnight yesterday', () => localIso(2026, 6, 9), 'yesterday'],
    ['a second before midnight yesterday', () => localIso(2026, 6, 8, 23, 59, 59), 'previous7Days'],
    ['midnight seven days back', () => localIso(2026, 6, 3), 'previous7Days'],
    ['a second before that', () => localIso(2026, 6, 2, 23, 59, 59), 'older'],
    ['an hour in the future', () => localIso(2026, 6, 10, 13), 'today'],
    ['unparseable text', () => 'not a date', 'older'],
    ['an empty string', () => '', 'older'],
  ];
  it.each(zones.flatMap((zone) => cases.map(([name, at, group]) => [zone, name, at, group] as const)))(
    '%s: %s is %s',
    (zone, _name, at, group) => {
      process.env.TZ = zone;
      const now = new Date(2026, 5, 10, 12, 0, 0);
      expect(dateGroupOf(at(), now)).toBe(group);
    },
  );

  it('steps back whole days of 24 hours, so a clock change shifts the boundary by its hour', () => {
    process.env.TZ = 'America/Los_Angeles';
    // Clocks went forward on 8 March 2026: seven days of 24 hours before midnight of the 10th is 23:00 of the 2nd.
    const now = new Date(2026, 2, 10, 12);
    expect(dateGroupOf(localIso(2026, 3, 2, 23, 30), now)).toBe('previous7Days');
    expect(dateGroupOf(localIso(2026, 3, 2, 22, 59), now)).toBe('older');
  });

  it('counts from local midnight, not from UTC midnight', () => {
    process.env.TZ = 'Asia/Yerevan';
    // 01:30 in Yerevan is 21:30 UTC of the day before: still today here.
    const now = new Date(2026, 2, 10, 1, 30);
    expect(dateGroupOf('2026-03-09T20:30:00Z', now)).toBe('today');
    expect(dateGroupOf('2026-03-09T19:59:59Z', now)).toBe('yesterday');
  });
});

const conversation = (
  id: string,
  updated_at: string,
  project_id: string | null = null,
): ConversationSummary => ({ id, title: id, updated_at, project_id });

describe('grouping the list', () => {
  const now = new Date('2026-03-10T12:00:00');

  it('puts conversations of known projects under their project and the rest under dates', () => {
    process.env.TZ = 'UTC';
    const sections = groupConversations(
      [
        conversation('old', '2025-01-01T00:00:00Z'),
        conversation('in-beta', '2026-03-10T09:00:00Z', 'beta'),
        conversation('gone-project', '2026-03-10T08:00:00Z', 'deleted'),
        conversation('today', '2026-03-10T10:00:00Z'),
        conversation('in-alpha-new', '2026-03-09T10:00:00Z', 'alpha'),
        conversation('in-alpha-old', '2026-03-01T10:00:00Z', 'alpha'),
      ],
      [
        { id: 'beta', name: 'Beta' },
        { id: 'empty', name: 'Zeta' },
        { id: 'alpha', name: 'alpha' },
      ],
      now,
    );
    expect(
      sections.projects.map((section) => [section.project.id, section.conversations.map((c) => c.id)]),
    ).toEqual([
      ['alpha', ['in-alpha-new', 'in-alpha-old']],
      ['beta', ['in-beta']],
      ['empty', []],
    ]);
    expect(sections.dates.map((section) => [section.group, section.conversations.map((c) => c.id)])).toEqual([
      ['today', ['today', 'gone-project']],
      ['older', ['old']],
    ]);
  });

  it('gives nothing for an empty list and no projects', () => {
    expect(groupConversations([], [], now)).toEqual({ projects: [], dates: [] });
  });

  it('does not reorder the list it was given', () => {
    const list = [conversation('a', '2026-01-01T00:00:00Z'), conversation('b', '2026-02-01T00:00:00Z')];
    groupConversations(list, [], now);
    expect(list.map((item) => item.id)).toEqual(['a', 'b']);
  });
});
