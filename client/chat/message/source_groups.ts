// Source fragments grouped into one chip per document (or per file name when the document is unknown), in
// the order their first fragments arrived, with the best score of each group.

export interface SourceItem {
  document_id?: string | null;
  filename: string;
  path?: string | null;
  page?: number | null;
  score: number;
}

export interface SourceGroup {
  document_id: string;
  filename: string;
  path: string | null;
  page: number | null;
  score: number;
  count: number;
}

export function groupSources(items: readonly SourceItem[]): SourceGroup[] {
  const groups = new Map<string, SourceGroup>();
  for (const item of items) {
    const documentId = item.document_id ?? '';
    const key = documentId ? `document:${documentId}` : `file:${item.filename}`;
    const group = groups.get(key);
    if (group) {
      group.count += 1;
      group.score = Math.max(group.score, item.score);
    } else {
      groups.set(key, {
        document_id: documentId,
        filename: item.filename,
        path: item.path ?? null,
        page: item.page ?? null,
        score: item.score,
        count: 1,
      });
    }
  }
  return [...groups.values()];
}
