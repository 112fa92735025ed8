// Accounts, departments, roles and the skills roles grant: their records as the server sends them and the
// query options the access pages share.
import { keepPreviousData, queryOptions } from '@tanstack/react-query';
import { api } from '../../core/api/api_client';
import { adminKeys } from './admin_keys';

export interface UserRecord {
  id: string;
  username: string;
  display_name: string;
  role: { id: string; name: string; is_admin: boolean };
  department: { id: string; name: string } | null;
  is_active: boolean;
  last_login_at: string | null;
  legal_hold: boolean;
}

export interface UserPage {
  items: UserRecord[];
  total: number;
}

export type UserSortKey = 'username' | 'display_name' | 'department' | 'role' | 'last_login_at';

export interface UserListQuery {
  q: string;
  sort: UserSortKey;
  order: 'asc' | 'desc';
  limit: number;
  offset: number;
}

export interface DepartmentRecord {
  id: string;
  name: string;
  instructions: string | null;
  users_count?: number;
}

export interface RoleRecord {
  id: string;
  name: string;
  is_admin: boolean;
  model_ids: string[];
  kb_ids: string[];
  tool_names: string[];
  skill_ids: string[];
}

export interface AdminSkill {
  id: string;
  name: string;
  description: string;
}

const items = <Item>(path: string, signal: AbortSignal) =>
  api.get<{ items: Item[] }>(path, { signal }).then((answer) => answer.items);

/** An empty search is left out of the address, as every empty parameter is. */
export function userPageQuery(query: UserListQuery) {
  return queryOptions({
    queryKey: adminKeys.userPage(query),
    queryFn: ({ signal }) => api.get<UserPage>('/admin/users', { signal, query: { ...query } }),
    placeholderData: keepPreviousData,
  });
}

export function departmentsQuery() {
  return queryOptions({
    queryKey: adminKeys.departments,
    queryFn: ({ signal }) => items<DepartmentRecord>('/admin/departments', signal),
  });
}

export function rolesQuery() {
  return queryOptions({
    queryKey: adminKeys.roles,
    queryFn: ({ signal }) => items<RoleRecord>('/admin/roles', signal),
  });
}

export interface KnowledgeBaseEntry {
  id: string;
  name: string;
  document_count: number;
}

/** The workspace's knowledge bases, under the key the knowledge pages use for the same list. */
export function knowledgeBasesQuery() {
  return queryOptions({
    queryKey: ['kb', 'list'] as const,
    queryFn: ({ signal }) => items<KnowledgeBaseEntry>('/kb', signal),
  });
}

export function adminSkillsQuery() {
  return queryOptions({
    queryKey: adminKeys.skills,
    queryFn: ({ signal }) => items<AdminSkill>('/admin/skills', signal),
  });
}

/**
 * The server's default first page of accounts, which the audit log offers as its user filter. Cached as the
 * page itself, like every other entry under `admin/users`, so changes that patch those entries fit this one too.
 */
export function userChoicesQuery() {
  return queryOptions({
    queryKey: adminKeys.users,
    queryFn: ({ signal }) => api.get<UserPage>('/admin/users', { signal }),
    select: (page) => page.items,
  });
}
