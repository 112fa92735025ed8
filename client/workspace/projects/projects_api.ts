// The projects feature's records, query keys, query options and requests; every key starts with "projects".
import { queryOptions } from '@tanstack/react-query';
import { api } from '../../core/api/api_client';
import type { TreeInstance } from '../folder_tree/tree_instance';
import { isInProgress, type StoredItem } from '../folder_tree/tree_model';

export interface Project {
  id: string;
  name: string;
  description: string;
  is_shared: boolean;
  department_id: string | null;
  file_count: number;
  instructions: string;
  /** Only in the single-project record. */
  files?: StoredItem[];
}

export interface Department {
  id: string;
  name: string;
}

export interface NewProject {
  name: string;
  description?: string;
  department_id?: string;
}

interface ListAnswer<T> {
  items: T[];
}

/** While a file of the project is still being read, the project is read again this often. */
export const PROJECT_POLL_MS = 3000;

const segment = (id: string) => encodeURIComponent(id);

export const projectKeys = {
  all: ['projects'] as const,
  // The chat's sidebar reads the same list under this key, so the answer keeps the server's { items } shape.
  list: ['projects', 'list'] as const,
  departments: ['projects', 'departments'] as const,
  limits: ['projects', 'ingest-limits'] as const,
  project: (id: string) => ['projects', id] as const,
  folders: (id: string) => ['projects', id, 'folders'] as const,
  files: (id: string) => ['projects', id, 'files'] as const,
  filesOf: (id: string, folderId: string | null) => ['projects', id, 'files', folderId ?? 'root'] as const,
};

/** A list answer without `items` counts as an empty list. */
async function listOf<T>(answer: Promise<ListAnswer<T>>): Promise<ListAnswer<T>> {
  const { items } = (await answer) ?? {};
  return { items: Array.isArray(items) ? items : [] };
}

export function projectsQuery() {
  return queryOptions({
    queryKey: projectKeys.list,
    queryFn: ({ signal }) => listOf(api.get<ListAnswer<Project>>('/projects', { signal })),
  });
}

export function projectQuery(id: string) {
  return queryOptions({
    queryKey: projectKeys.project(id),
    queryFn: ({ signal }) => api.get<Project>(`/projects/${segment(id)}`, { signal }),
    refetchInterval: (query) =>
      query.state.data?.files?.some((file) => isInProgress(file.status)) ? PROJECT_POLL_MS : false,
  });
}

export function departmentsQuery() {
  return queryOptions({
    queryKey: projectKeys.departments,
    queryFn: ({ signal }) =>
      listOf(api.get<ListAnswer<Department>>('/admin/departments', { signal })).then(
        (answer) => answer.items,
      ),
  });
}

export const projectsApi = {
  create: (body: NewProject) => api.post<Project>('/projects', body),
  saveInstructions: (id: string, instructions: string) =>
    api.patch(`/projects/${segment(id)}`, { instructions }),
  remove: (id: string) => api.delete(`/projects/${segment(id)}`),
};

/** The project instance of the folder tree. */
export function projectTree(id: string): TreeInstance {
  const base = `/projects/${segment(id)}`;
  return {
    namespace: 'projects',
    scope: `project.${id}`,
    keys: {
      cancelScope: projectKeys.project(id),
      folders: projectKeys.folders(id),
      items: (folderId) => projectKeys.filesOf(id, folderId),
      limits: projectKeys.limits,
      // The project key covers its folders and every file list, and the record whose files drive the polling.
      refresh: [projectKeys.project(id), projectKeys.list],
      // The project's own record polls while a file is in progress, so only the list's counts need asking for.
      owner: [projectKeys.list],
    },
    paths: {
      folders: `${base}/folders`,
      // The top level is asked for without folder_id at all.
      items: (folderId) =>
        folderId === null ? `${base}/files` : `${base}/files?folder_id=${segment(folderId)}`,
      createFolder: `${base}/folders`,
      folder: (folderId) => `${base}/folders/${segment(folderId)}`,
      move: `${base}/move`,
      upload: `${base}/files`,
      item: (itemId) => `${base}/files/${segment(itemId)}`,
    },
    moveItemsField: 'file_ids',
    counts: (folder) => ({
      direct: Number(folder.file_count ?? 0),
      total: Number(folder.total_file_count ?? 0),
    }),
    skeletonRows: 5,
  };
}
