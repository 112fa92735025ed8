import { describe, expect, it } from 'vitest';
import type { Shortcut } from './shortcut_service';
import {
  matchingEntries,
  menuEntries,
  menuHeight,
  menuSide,
  slashQuery,
  type CompactBlock,
} from './slash_commands';

const t = (key: string) => `«${key}»`;
const shortcut = (
  id: string,
  command: string,
  text = `${command} text`,
  mode: Shortcut['mode'] = 'insert',
) => ({
  id,
  command,
  text,
  mode,
});
const SHORTCUTS: Shortcut[] = [
  shortcut('s1', 'standup', 'Draft my stand-up note:\n- yesterday\n- today'),
  shortcut('s2', 'table', 'a shadowing shortcut'),
  shortcut('s3', 'co-write', 'Write with me', 'send'),
];

describe('slash query of a draft', () => {
  it.each([
    ['/', ''],
    ['/c', 'c'],
    ['/CoM', 'com'],
    ['/standup', 'standup'],
    ['/stand up', null],
    ['/table\n', null],
    ['/a\tb', null],
    ['hello /c', null],
    [' /c', null],
    ['', null],
    ['//', '/'],
    ['/ժողով', 'ժողով'],
  ])('%j → %j', (draft, query) => {
    expect(slashQuery(draft)).toBe(query);
  });
});

describe('menu entries and filtering', () => {
  const entries = menuEntries(SHORTCUTS, null, t);

  it('lists the built-ins in order, then the shortcuts, less one named like a built-in', () => {
    expect(entries.map((entry) => entry.id)).toEqual([
      'summarize',
      'compact',
      'simplify',
      'translate',
      'table',
      'custom:s1',
      'custom:s3',
    ]);
    expect(entries.find((entry) => entry.id === 'custom:s1')).toMatchObject({
      name: '/standup',
      description: 'Draft my stand-up note:',
      kind: 'custom',
      send: false,
    });
    expect(entries.find((entry) => entry.id === 'custom:s3')?.send).toBe(true);
    expect(entries.find((entry) => entry.id === 'simplify')).toMatchObject({
      text: '«slash.commands.simplify.prompt»',
      description: '«slash.commands.simplify.description»',
    });
    expect(entries.find((entry) => entry.id === 'summarize')?.text).toBeUndefined();
  });

  it.each([
    ['', ['summarize', 'simplify', 'translate', 'table', 'custom:s1', 'custom:s3']],
    ['c', ['custom:s3']],
    ['co', ['compact', 'custom:s3']],
    ['com', ['compact']],
    ['s', ['summarize', 'simplify', 'custom:s1']],
    ['si', ['simplify']],
    ['table', ['table']],
    ['tables', []],
    ['summarize-more', []],
    ['-', []],
  ])('"/%s" shows %j', (query, ids) => {
    expect(matchingEntries(entries, query).map((entry) => entry.id)).toEqual(ids);
  });

  it('with no shortcuts "/c" shows nothing built in', () => {
    expect(matchingEntries(menuEntries([], null, t), 'c')).toEqual([]);
  });

  it.each<[CompactBlock, string | undefined]>([
    [null, undefined],
    ['slash.hints.noConversation', '«slash.hints.noConversation»'],
    ['slash.hints.busy', '«slash.hints.busy»'],
  ])('compaction blocked by %s hints %s on both compact entries only', (block, hint) => {
    const hints = menuEntries(SHORTCUTS, block, t).map((entry) => [entry.id, entry.disabledHint]);
    expect(hints.filter(([, text]) => text !== undefined)).toEqual(
      hint
        ? [
            ['summarize', hint],
            ['compact', hint],
          ]
        : [],
    );
  });
});

describe('menu placement', () => {
  it.each([
    [1, 44],
    [5, 164],
    [8, 254],
    [9, 280],
    [40, 280],
  ])('%i entries make the menu %i px tall', (count, height) => {
    expect(menuHeight(count)).toBe(height);
  });

  it.each([
    [600, 5, 'above'],
    [229, 5, 'above'],
    [228, 5, 'below'],
    [100, 1, 'below'],
    [109, 1, 'above'],
    [0, 1, 'below'],
    [345, 20, 'above'],
    [344, 20, 'below'],
  ] as const)('a composer whose top is at %i px with %i entries opens it %s', (top, count, side) => {
    expect(menuSide(top, count)).toBe(side);
  });
});
