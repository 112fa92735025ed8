// The composer's attachment entries: each file uploads as soon as it is added, all of them in parallel, and its
// answer lands on its own entry by key, whatever order the answers come in. An entry removed while uploading is
// simply gone when its answer arrives.
import { isImageFile } from '../conversations/image_files';
import type { AttachmentEntry, SentAttachment } from './attachment_entry';
import { entryKey } from './composer_rules';

export interface AttachmentTrayServices {
  upload(file: File): Promise<{ id: string }>;
  /** After every successful upload (the chat data lists attachments). */
  uploaded(): void;
  /** The reason shown on a failed entry; never empty. */
  failureText(error: unknown): string;
  /** Tells the user which file failed and why. */
  reportFailure(filename: string, reason: string): void;
  createPreview(file: File): string;
  releasePreview(address: string): void;
  now(): number;
  random(): number;
}

export class AttachmentTray {
  private current: readonly AttachmentEntry[] = [];
  private readonly listeners = new Set<() => void>();

  constructor(private readonly services: AttachmentTrayServices) {}

  entries = (): readonly AttachmentEntry[] => this.current;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  add(files: readonly File[]): void {
    if (files.length === 0) return;
    const added = files.map((file) => ({ file, entry: this.newEntry(file) }));
    this.set([...this.current, ...added.map(({ entry }) => entry)]);
    for (const { file, entry } of added) void this.upload(file, entry.key);
  }

  remove(key: string): void {
    const entry = this.current.find((candidate) => candidate.key === key);
    if (!entry) return;
    if (entry.preview) this.services.releasePreview(entry.preview);
    this.set(this.current.filter((candidate) => candidate.key !== key));
  }

  /** The ready attachments as references, and an empty tray; failed entries are dropped without a word. */
  takeReady(): SentAttachment[] {
    const ready = this.current.flatMap((entry) =>
      entry.status === 'ready' && entry.id
        ? [{ id: entry.id, filename: entry.filename, size_bytes: entry.size_bytes, mime: entry.mime }]
        : [],
    );
    this.clear();
    return ready;
  }

  /**
   * Puts attachments handed over earlier back as ready entries: the server still holds them, so nothing is
   * uploaded again. Their pictures were released at the hand-over, so they come back as named chips.
   */
  giveBack(attachments: readonly SentAttachment[]): void {
    if (attachments.length === 0) return;
    const returned = attachments.map((attachment): AttachmentEntry => ({
      key: entryKey({ name: attachment.filename, size: attachment.size_bytes }, this.services.now(), () =>
        this.services.random(),
      ),
      filename: attachment.filename,
      size_bytes: attachment.size_bytes,
      mime: attachment.mime,
      status: 'ready',
      id: attachment.id,
    }));
    this.set([...this.current, ...returned]);
  }

  clear(): void {
    for (const entry of this.current) if (entry.preview) this.services.releasePreview(entry.preview);
    this.set([]);
  }

  private newEntry(file: File): AttachmentEntry {
    return {
      key: entryKey(file, this.services.now(), () => this.services.random()),
      filename: file.name,
      size_bytes: file.size,
      mime: file.type,
      preview: isImageFile(file) ? this.services.createPreview(file) : undefined,
      status: 'uploading',
    };
  }

  private async upload(file: File, key: string): Promise<void> {
    try {
      const { id } = await this.services.upload(file);
      this.update(key, { status: 'ready', id });
      this.services.uploaded();
    } catch (error) {
      const reason = this.services.failureText(error);
      // A file the user has already removed is no longer worth a word.
      if (this.update(key, { status: 'error', error: reason }))
        this.services.reportFailure(file.name, reason);
    }
  }

  private update(key: string, change: Partial<AttachmentEntry>): boolean {
    if (!this.current.some((entry) => entry.key === key)) return false;
    this.set(this.current.map((entry) => (entry.key === key ? { ...entry, ...change } : entry)));
    return true;
  }

  private set(entries: readonly AttachmentEntry[]): void {
    this.current = entries;
    for (const listener of this.listeners) listener();
  }
}
