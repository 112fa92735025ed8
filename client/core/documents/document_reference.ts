// A document the client can show in the viewer: where it lives on the server and which one it is.

export type DocumentSource = 'documents' | 'project-files' | 'attachments' | 'files' | 'artifacts';

export interface DocumentReference {
  /** One of the DocumentSource names for what the chat produces; other features may add their own. */
  source: string;
  id: string;
  title?: string;
}

/** The in-client route that shows a reference in the viewer. */
export function viewerLink(reference: DocumentReference): string {
  return `#/viewer/${reference.source}/${encodeURIComponent(reference.id)}`;
}

/** The viewer link as a whole address on this page's origin and path. */
export function absoluteViewerLink(reference: DocumentReference): string {
  return `${window.location.origin}${window.location.pathname}${viewerLink(reference)}`;
}
