// What the viewer's body shows, and the texts of its header and window, decided from the session and the
// preview answer alone so that the order of the checks is one table to test.
import { ApiError } from '../../core/api/errors';
import type { DocumentReference } from '../../core/documents/document_reference';
import type { PreviewRecord } from './preview_api';

export type BodyState =
  | { type: 'skeleton' }
  | { type: 'no-session' }
  | { type: 'error'; error: unknown }
  | { type: 'ready'; preview: PreviewRecord };

export interface BodyInputs {
  hydrated: boolean;
  token: string | null;
  loading: boolean;
  error: unknown;
  preview: PreviewRecord | undefined;
}

/** Not restored, no token, loading, failed, loaded: the first that holds wins. */
export function bodyState({ hydrated, token, loading, error, preview }: BodyInputs): BodyState {
  if (!hydrated) return { type: 'skeleton' };
  if (!token) return { type: 'no-session' };
  if (loading) return { type: 'skeleton' };
  if (error) return { type: 'error', error };
  return preview ? { type: 'ready', preview } : { type: 'skeleton' };
}

/** The catalogue key of the error description, or null when the error's own text is shown. */
export function errorDescriptionKey(error: unknown): string | null {
  if (!(error instanceof ApiError)) return null;
  return { 401: 'error.expired', 403: 'error.forbidden', 404: 'error.gone' }[error.status] ?? null;
}

export const SOURCES = ['files', 'attachments', 'documents', 'project-files', 'artifacts'] as const;

export function isKnownSource(source: string | undefined): boolean {
  return (SOURCES as readonly string[]).includes(source ?? '');
}

/**
 * The header's title: the preview's own, else the reference's, else the file name (a preview without a title
 * is named by its file), else the fallback.
 */
export function documentTitle(
  preview: Pick<PreviewRecord, 'title' | 'filename'> | undefined,
  reference: Pick<DocumentReference, 'title'>,
  fallback: string,
): string {
  return (
    [preview?.title, reference.title, preview?.filename].find((text) => text?.trim())?.trim() ?? fallback
  );
}

/** The file name when it adds something to the title. */
export function separateFilename(title: string, filename: string | undefined): string | null {
  return filename && filename !== title ? filename : null;
}

/** The window of its own is named by the preview's title, else its file name. */
export function windowTitle(preview: Pick<PreviewRecord, 'title' | 'filename'>): string {
  return preview.title.trim() || preview.filename;
}

/** A page written as HTML, as opposed to an HTML rendering the server made of another kind of file. */
export function isNativeHtml(mime: string): boolean {
  const essence = mime.split(';')[0]!.trim().toLowerCase();
  return essence === 'text/html' || essence === 'application/xhtml+xml';
}

/** JSON written back with two-space indentation; text that does not parse is shown as it came. */
export function formattedJson(content: string): string {
  try {
    return JSON.stringify(JSON.parse(content), null, 2);
  } catch {
    return content;
  }
}
