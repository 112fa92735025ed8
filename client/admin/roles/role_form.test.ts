import { describe, expect, it } from 'vitest';
import type { RoleRecord } from '../api/accounts';
import { grantedBaseNames, lacksTools, NEW_ROLE_FORM, roleFormFrom, roleWriteBody } from './role_form';

const ROLE: RoleRecord = {
  id: 'r1',
  name: 'Analyst',
  is_admin: false,
  model_ids: ['m1'],
  kb_ids: ['kb-1', 'kb-gone', 'kb-2'],
  tool_names: [],
  skill_ids: [],
};

describe('role write body', () => {
  it.each<[string, string, string | null]>([
    ['a name is sent as typed', '  Credit analyst ', '  Credit analyst '],
    ['a name of blanks sends nothing', '   ', null],
    ['an empty name sends nothing', '', null],
  ])('%s', (_name, name, sent) => {
    const body = roleWriteBody({ ...NEW_ROLE_FORM, name, tool_names: ['kb_search'] });
    expect(body?.name ?? null).toBe(sent);
    if (body) expect(body.tool_names).toEqual(['kb_search']);
  });

  it('fills from a record without its id', () => {
    expect(roleFormFrom(ROLE)).not.toHaveProperty('id');
    expect(roleFormFrom(ROLE).kb_ids).toEqual(ROLE.kb_ids);
  });
});

describe('currently granted bases', () => {
  it.each<[string, { id: string; name: string }[], string]>([
    [
      'names in the stored order, a missing base by its id',
      [
        { id: 'kb-2', name: 'Credit policies' },
        { id: 'kb-1', name: 'Handbook' },
      ],
      'Handbook, kb-gone, Credit policies',
    ],
    ['no list loaded', [], 'kb-1, kb-gone, kb-2'],
  ])('%s', (_name, bases, expected) => {
    expect(grantedBaseNames(ROLE, bases)).toBe(expected);
  });
});

describe('no-tools note', () => {
  it.each<[string, boolean, string[], boolean]>([
    ['a member role without tools', false, [], true],
    ['a member role with a tool', false, ['kb_search'], false],
    ['an administrator without tools', true, [], false],
  ])('%s', (_name, isAdmin, tools, expected) => {
    expect(lacksTools({ is_admin: isAdmin, tool_names: tools })).toBe(expected);
  });
});
