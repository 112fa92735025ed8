// The account editor's form and the bodies it sends.
import type { RoleRecord, UserRecord } from '../api/accounts';

export interface UserForm {
  username: string;
  display_name: string;
  password: string;
  role_id: string;
  /** Empty for no department. */
  department_id: string;
  is_active: boolean;
}

export const NEW_USER_FORM: UserForm = {
  username: '',
  display_name: '',
  password: '',
  role_id: '',
  department_id: '',
  is_active: true,
};

export function userFormFrom(record: UserRecord): UserForm {
  return {
    username: record.username,
    display_name: record.display_name,
    password: '',
    role_id: record.role.id,
    department_id: record.department?.id ?? '',
    is_active: record.is_active,
  };
}

/**
 * A new account takes the first role once the role list is there, unless a role was chosen already; with no
 * roles the choice stays empty and the server decides. Everything else typed so far is kept.
 */
export function withDefaultRole(form: UserForm, roles: readonly RoleRecord[] | undefined): UserForm {
  if (form.role_id || !roles?.length) return form;
  return { ...form, role_id: roles[0]!.id };
}

export function createBody(form: UserForm) {
  return {
    username: form.username.trim(),
    display_name: form.display_name.trim(),
    password: form.password,
    role_id: form.role_id,
    department_id: form.department_id || null,
  };
}

export function updateBody(form: UserForm) {
  return {
    username: form.username.trim(),
    display_name: form.display_name.trim(),
    role_id: form.role_id,
    department_id: form.department_id || null,
    is_active: form.is_active,
  };
}
