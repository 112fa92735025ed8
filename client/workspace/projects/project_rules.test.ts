import { describe, expect, it } from 'vitest';
import type { StoredItem } from '../folder_tree/tree_model';
import {
  createBody,
  fileDot,
  instructionsChanged,
  instructionsOpenAtFirst,
  isShared,
  projectModel,
  projectRecents,
  projectSkill,
} from './project_rules';

describe('isShared', () => {
  it.each([
    ['shared without a department', true, null, true],
    ['not shared, but a department set', false, 'd1', true],
    ['shared with a department', true, 'd1', true],
    ['personal', false, null, false],
    ['an empty department id still names one', false, '', true],
  ])('%s', (_name, is_shared, department_id, expected) => {
    expect(isShared({ is_shared, department_id })).toBe(expected);
  });
});

describe('createBody', () => {
  const fields = (name: string, description = '', departmentId = '') => ({ name, description, departmentId });
  it.each([
    [
      'trims the name and leaves an empty description out',
      fields('  Basel III  ', '   '),
      false,
      { name: 'Basel III' },
    ],
    [
      'trims the description',
      fields('Rollout', '  what it is  '),
      false,
      { name: 'Rollout', description: 'what it is' },
    ],
    ['a blank name sends nothing', fields(' \t\n', 'about'), true, null],
    ['an empty name sends nothing', fields('', '', 'd1'), true, null],
    [
      'an administrator who chose a department shares with it',
      fields('Ops', '', 'd1'),
      true,
      { name: 'Ops', department_id: 'd1' },
    ],
    ['an administrator who chose none makes it personal', fields('Ops'), true, { name: 'Ops' }],
    [
      'a department in the state of a non-administrator is never sent',
      fields('Ops', '', 'd1'),
      false,
      { name: 'Ops' },
    ],
    [
      'Armenian and Cyrillic names stay as typed',
      fields(' Նախագիծ Проект '),
      false,
      { name: 'Նախագիծ Проект' },
    ],
  ])('%s', (_name, input, admin, expected) => {
    expect(createBody(input, admin)).toEqual(expected);
  });
});

describe('composer choices', () => {
  const skill = (id: string, is_default = false) => ({ id, is_default });
  it.each([
    ['the remembered skill stays once the list arrives', 's2', [skill('s1', true), skill('s2')], 's2'],
    ['nothing remembered: the default skill', null, [skill('s1'), skill('s2', true)], 's2'],
    ['nothing remembered and no default: none', null, [skill('s1'), skill('s2')], null],
    ['a chosen skill no longer listed stays chosen', 'gone', [skill('s1', true)], 'gone'],
    ['no list yet keeps the choice', 's1', undefined, 's1'],
    ['no list yet and nothing chosen: none', null, undefined, null],
    ['an empty list and nothing chosen: none', null, [], null],
  ])('skill: %s', (_name, chosen, skills, expected) => {
    expect(projectSkill(chosen, skills)).toBe(expected);
  });

  const model = (id: string, healthy: boolean | null) => ({ id, healthy });
  it.each([
    [
      'the remembered model stays while listed, even offline',
      'A',
      [model('B', true), model('A', false)],
      'A',
    ],
    [
      'a remembered model no longer served: the first healthy',
      'gone',
      [model('A', false), model('B', null), model('C', true), model('D', true)],
      'C',
    ],
    ['nothing remembered: the first healthy', null, [model('A', null), model('B', true)], 'B'],
    ['none healthy: the first', 'gone', [model('A', false), model('B', null)], 'A'],
    ['an empty list: none', 'A', [], null],
    ['no list yet keeps the choice', 'A', undefined, 'A'],
  ])('model: %s', (_name, chosen, models, expected) => {
    expect(projectModel(chosen, models)).toBe(expected);
  });
});

describe('instructions', () => {
  it.each([
    ['', false],
    ['Cite the policy number.', true],
    // Blanks are instructions the server kept; the panel shows them rather than hiding them.
    ['  ', true],
  ])('with saved %j the panel starts open: %s', (saved, expected) => {
    expect(instructionsOpenAtFirst(saved)).toBe(expected);
  });

  it.each([
    ['the same text', 'Be brief.', 'Be brief.', false],
    ['only surrounding blanks differ', '  Be brief.\n', 'Be brief.', false],
    ['the saved text has the blanks', 'Be brief.', ' Be brief. ', false],
    ['a real change', 'Be brief!', 'Be brief.', true],
    ['inner blanks count', 'Be  brief.', 'Be brief.', true],
    ['cleared', '   ', 'Be brief.', true],
    ['typed into nothing', 'x', '', true],
    ['blanks into nothing', ' \n ', '', false],
  ])('%s: changed %s', (_name, draft, saved, expected) => {
    expect(instructionsChanged(draft, saved)).toBe(expected);
  });
});

describe('projectRecents', () => {
  const conversation = (id: string, project_id: string | null, updated_at: string, title = id) => ({
    id,
    title,
    project_id,
    updated_at,
  });
  it.each([
    [
      'newest updated first',
      [
        conversation('old', 'p1', '2026-12-01T09:00:00Z'),
        conversation('new', 'p1', '2026-12-16T09:00:00Z'),
        conversation('mid', 'p1', '2026-12-10T09:00:00Z'),
      ],
      ['new', 'mid', 'old'],
    ],
    [
      'another project and unfiled chats stay out',
      [
        conversation('other', 'p2', '2026-12-16T10:00:00Z'),
        conversation('mine', 'p1', '2026-12-15T10:00:00Z'),
        conversation('loose', null, '2026-12-16T11:00:00Z'),
      ],
      ['mine'],
    ],
    [
      'equal times keep the list order',
      [conversation('a', 'p1', '2026-12-16T10:00:00Z'), conversation('b', 'p1', '2026-12-16T10:00:00Z')],
      ['a', 'b'],
    ],
    ['nothing of this project', [conversation('x', 'p10', '2026-12-16T10:00:00Z')], []],
  ])('%s', (_name, conversations, expected) => {
    expect(projectRecents(conversations, 'p1').map((entry) => entry.id)).toEqual(expected);
  });

  it('does not reorder the list it was given', () => {
    const list = [
      conversation('a', 'p1', '2026-01-01T00:00:00Z'),
      conversation('b', 'p1', '2026-02-01T00:00:00Z'),
    ];
    projectRecents(list, 'p1');
    expect(list.map((entry) => entry.id)).toEqual(['a', 'b']);
  });
});

describe('fileDot', () => {
  const file = (status: StoredItem['status'], extra: Partial<StoredItem> = {}): StoredItem => ({
    id: 'f1',
    folder_id: null,
    filename: 'policy.md',
    size_bytes: 1536,
    status,
    ...extra,
  });
  const label = (status: string) => status.charAt(0).toUpperCase() + status.slice(1);
  it.each([
    ['queued', file('queued'), 'neutral', true, 'Queued · 1.5 KB'],
    ['parsing', file('parsing'), 'accent', true, 'Parsing · 1.5 KB'],
    ['embedding', file('embedding'), 'accent', true, 'Embedding · 1.5 KB'],
    ['ready', file('ready', { size_bytes: 10 }), 'success', false, 'Ready · 10 B'],
    [
      'error with a reason',
      file('error', { error: 'no text found' }),
      'danger',
      false,
      'Error · 1.5 KB — no text found',
    ],
    ['error without one', file('error', { error: null }), 'danger', false, 'Error · 1.5 KB'],
    [
      'skipped with its reason',
      file('skipped', { skip_reason: 'binary file (.png)' }),
      'neutral',
      false,
      'Skipped · 1.5 KB — binary file (.png)',
    ],
    [
      'a ready file ignores a stale error',
      file('ready', { error: 'old' }),
      'success',
      false,
      'Ready · 1.5 KB',
    ],
    [
      'an error ignores a skip reason',
      file('error', { error: 'parse failed', skip_reason: 'x' }),
      'danger',
      false,
      'Error · 1.5 KB — parse failed',
    ],
  ])('%s', (_name, input, tone, pulse, text) => {
    expect(fileDot(input, label)).toEqual({ tone, pulse, label: text });
  });
});
