import { describe, expect, it } from 'vitest';
import type { RoleRecord, UserRecord } from '../api/accounts';
import {
  createBody,
  NEW_USER_FORM,
  updateBody,
  userFormFrom,
  withDefaultRole,
  type UserForm,
} from './user_form';

const role = (id: string): RoleRecord => ({
  id,
  name: id,
  is_admin: false,
  model_ids: [],
  kb_ids: [],
  tool_names: [],
  skill_ids: [],
});

const RECORD: UserRecord = {
  id: 'u1',
  username: 'ann',
  display_name: 'Ann Lee',
  role: { id: 'analyst', name: 'Analyst', is_admin: false },
  department: null,
  is_active: false,
  last_login_at: null,
  legal_hold: false,
};

describe('default role of a new account', () => {
  const typed: UserForm = { ...NEW_USER_FORM, username: 'ann', password: 'typed secret' };
  it.each<[string, UserForm, RoleRecord[] | undefined, string]>([
    ['roles not loaded yet', typed, undefined, ''],
    ['no roles at all', typed, [], ''],
    ['the first role fills an empty choice', typed, [role('member'), role('admin')], 'member'],
    ['a chosen role stays', { ...typed, role_id: 'admin' }, [role('member')], 'admin'],
  ])('%s', (_name, form, roles, expected) => {
    const next = withDefaultRole(form, roles);
    expect(next.role_id).toBe(expected);
    // The typed password survives the role list arriving.
    expect(next.password).toBe(form.password);
  });
});

describe('bodies', () => {
  it('fills from a record with an empty password and no department', () => {
    expect(userFormFrom(RECORD)).toEqual({
      username: 'ann',
      display_name: 'Ann Lee',
      password: '',
      role_id: 'analyst',
      department_id: '',
      is_active: false,
    });
  });

  it.each<[string, Partial<UserForm>, Record<string, unknown>]>([
    [
      'names trimmed, password as typed, no department is null',
      { username: ' ann ', display_name: ' Ann ', password: ' pass word ', role_id: 'r' },
      { username: 'ann', display_name: 'Ann', password: ' pass word ', role_id: 'r', department_id: null },
    ],
    ['a department id is sent', { department_id: 'd1' }, { department_id: 'd1' }],
  ])('create: %s', (_name, form, expected) => {
    expect(createBody({ ...NEW_USER_FORM, ...form })).toMatchObject(expected);
  });

  it('update sends the active flag and never a password', () => {
    const body = updateBody({ ...NEW_USER_FORM, password: 'leftover', is_active: false });
    expect(body).not.toHaveProperty('password');
    expect(body).toMatchObject({ is_active: false, department_id: null });
  });
});
