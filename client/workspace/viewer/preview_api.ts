// Requests of the document viewer: the preview record, the stored bytes (as bytes or text) and the ticket of a
// native HTML document. Ids are opaque and may hold "/" or spaces, so each path part is percent-encoded.
import { api, downloadBytes } from '../../core/api/api_client';
import type { DocumentReference } from '../../core/documents/document_reference';

export type PreviewKind =
  'markdown' | 'html' | 'text' | 'code' | 'table' | 'json' | 'image' | 'pdf' | 'unsupported';

export interface PreviewSheet {
  name: string;
  rows: string[][];
  truncated: boolean;
}

export interface PreviewRecord {
  kind: PreviewKind | (string & {});
  title: string;
  filename: string;
  size_bytes: number;
  language?: string;
  mime: string;
  content?: string;
  tables?: PreviewSheet[];
  truncated: boolean;
  download_url: string;
}

export interface PreviewTicket {
  raw_url: string;
}

type DocumentAddress = Pick<DocumentReference, 'source' | 'id'>;

export function previewPath({ source, id }: DocumentAddress): string {
  return `/preview/${encodeURIComponent(source)}/${encodeURIComponent(id)}`;
}

export const previewApi = {
  preview: (reference: DocumentAddress) => api.get<PreviewRecord>(previewPath(reference)),
  rawBytes: (reference: DocumentAddress) => downloadBytes(`${previewPath(reference)}/raw`),
  rawText: async (reference: DocumentAddress) =>
    new TextDecoder().decode(await downloadBytes(`${previewPath(reference)}/raw`)),
  ticket: (reference: DocumentAddress) => api.post<PreviewTicket>(`${previewPath(reference)}/ticket`),
};
