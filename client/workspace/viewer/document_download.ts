// Downloads a document's stored file under its own name: the preview record says where and what it is called.
// Also the download of the knowledge pages' document rows.
import { downloadBytes } from '../../core/api/api_client';
import { saveToFile } from '../../core/api/downloads';
import type { DocumentReference } from '../../core/documents/document_reference';
import { sessionStore } from '../../core/session/session_store';
import { previewApi, type PreviewRecord } from './preview_api';

/**
 * Saves the file of a loaded record; bytes that arrive after the session changed are dropped unsaved. True only
 * when the file was saved, so that nothing tells of a download the user cancelled or never got.
 */
export async function downloadPreviewFile(
  preview: Pick<PreviewRecord, 'download_url' | 'filename'>,
): Promise<boolean> {
  const token = sessionStore.getState().token;
  const bytes = await downloadBytes(preview.download_url);
  if (sessionStore.getState().token !== token) return false;
  return saveToFile(bytes, preview.filename);
}

export async function downloadDocument(
  reference: Pick<DocumentReference, 'source' | 'id'>,
): Promise<boolean> {
  return downloadPreviewFile(await previewApi.preview(reference));
}
