// The knowledge feature's records, query keys and query options; every key starts with "kb".
import { queryOptions } from '@tanstack/react-query';
import { api } from '../../core/api/api_client';
import type { TreeInstance } from '../folder_tree/tree_instance';
import { ITEM_POLL_MS } from '../folder_tree/use_folder_tree';

export interface Collection {
  id: string;
  name: string;
  description: string;
  status: 'ready' | 'indexing' | 'error';
  document_count: number;
  chunk_count: number;
}

export interface SearchHit {
  document_id: string;
  filename: string;
  path: string;
  page: number | null;
  score: number;
  text: string;
}

export const SEARCH_TOP_K = 8;

export const knowledgeKeys = {
  all: ['kb'] as const,
  list: ['kb', 'list'] as const,
  documents: (id: string) => ['kb', id, 'documents'] as const,
  documentsOf: (id: string, folderId: string | null) => ['kb', id, 'documents', folderId ?? 'root'] as const,
  folders: (id: string) => ['kb', id, 'folders'] as const,
  limits: ['kb', 'ingest-limits'] as const,
};

export function collectionsQuery() {
  return queryOptions({
    queryKey: knowledgeKeys.list,
    queryFn: ({ signal }) =>
      api.get<{ items: Collection[] }>('/kb', { signal }).then((answer) => answer.items),
  });
}

/**
 * How often the collection is asked for again from its tree: the tree polls only the document lists it has loaded, so
 * work inside a collapsed folder shows only in the collection's own status. While a loaded list polls, its answers
 * already refresh the collection when they settle.
 */
export function collectionPollMs(
  collections: readonly Collection[] | undefined,
  id: string,
  listsInProgress: boolean,
): number | false {
  if (listsInProgress) return false;
  const collection = collections?.find((entry) => entry.id === id);
  return collection?.status === 'indexing' ? ITEM_POLL_MS : false;
}

export function searchCollection(id: string, query: string): Promise<SearchHit[]> {
  return api
    .post<{ items: SearchHit[] }>(`/kb/${encodeURIComponent(id)}/search`, { query, top_k: SEARCH_TOP_K })
    .then((answer) => answer.items);
}

/** The knowledge-base instance of the folder tree. */
export function knowledgeTree(id: string): TreeInstance {
  const base = `/kb/${encodeURIComponent(id)}`;
  const admin = `/admin/kb/${encodeURIComponent(id)}`;
  return {
    namespace: 'knowledge',
    scope: `kb.${id}`,
    keys: {
      cancelScope: knowledgeKeys.all,
      folders: knowledgeKeys.folders(id),
      items: (folderId) => knowledgeKeys.documentsOf(id, folderId),
      limits: knowledgeKeys.limits,
      refresh: [knowledgeKeys.folders(id), knowledgeKeys.documents(id), knowledgeKeys.list],
      owner: [knowledgeKeys.list],
    },
    paths: {
      folders: `${base}/folders`,
      // The top level is an explicitly empty folder_id: the API client leaves empty query values out, and the
      // server answers a request without the field with every document of the base.
      items: (folderId) => `${base}/documents?folder_id=${encodeURIComponent(folderId ?? '')}`,
      createFolder: `${admin}/folders`,
      folder: (folderId) => `${admin}/folders/${encodeURIComponent(folderId)}`,
      move: `${admin}/move`,
      upload: `${admin}/documents`,
      item: (itemId) => `${admin}/documents/${encodeURIComponent(itemId)}`,
    },
    moveItemsField: 'document_ids',
    counts: (folder) => ({
      direct: Number(folder.document_count ?? 0),
      total: Number(folder.total_document_count ?? 0),
    }),
    skeletonRows: 6,
  };
}
