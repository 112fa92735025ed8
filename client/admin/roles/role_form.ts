// The role editor's form, what it sends, and the line naming the knowledge bases a stored role grants.
import type { RoleRecord } from '../api/accounts';

export type RoleForm = Omit<RoleRecord, 'id'>;

export const NEW_ROLE_FORM: RoleForm = {
  name: '',
  is_admin: false,
  model_ids: [],
  kb_ids: [],
  tool_names: [],
  skill_ids: [],
};

export function roleFormFrom(record: RoleRecord): RoleForm {
  const { id: _id, ...form } = record;
  return { ...form };
}

/** The name goes as typed; only the test for a missing name trims it. Null when nothing may be sent. */
export function roleWriteBody(form: RoleForm): RoleForm | null {
  return form.name.trim() ? { ...form } : null;
}

/** The names of the stored role's bases, an id standing in for a base the list does not hold. */
export function grantedBaseNames(record: RoleRecord, bases: readonly { id: string; name: string }[]): string {
  return record.kb_ids.map((id) => bases.find((base) => base.id === id)?.name ?? id).join(', ');
}

/** A role that is not administrator and grants no tool gets a note on what that means. */
export function lacksTools(role: Pick<RoleRecord, 'is_admin' | 'tool_names'>): boolean {
  return !role.is_admin && role.tool_names.length === 0;
}
