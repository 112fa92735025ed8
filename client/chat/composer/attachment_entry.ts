// One file the user has added to the composer: uploading, ready with the server's id, or failed with a reason.
export type AttachmentStatus = 'uploading' | 'ready' | 'error';

export interface AttachmentEntry {
  key: string;
  filename: string;
  size_bytes: number;
  mime: string;
  /** An object address of the file itself, only for images; released when the entry goes. */
  preview?: string;
  status: AttachmentStatus;
  id?: string;
  error?: string;
}

/** An attachment as the composer hands it over with a message; enough to put it back as a ready entry. */
export interface SentAttachment {
  id: string;
  filename: string;
  size_bytes: number;
  mime: string;
}
