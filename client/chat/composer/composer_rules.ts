// The composer's small rules, kept pure: when a message may go, how an attachment entry is keyed, and how tall
// the text field may grow.
import type { AttachmentEntry } from './attachment_entry';

export function isSendable(draft: string, entries: readonly AttachmentEntry[], streaming: boolean): boolean {
  return draft.trim() !== '' && !streaming && !entries.some((entry) => entry.status === 'uploading');
}

/** Unique within one composer even for the same file added twice in one millisecond. */
export function entryKey(file: { name: string; size: number }, now: number, random: () => number): string {
  const digits = Array.from({ length: 6 }, () => Math.floor(random() * 36).toString(36)).join('');
  return `${file.name}-${file.size}-${now}-${digits}`;
}

const DESKTOP_MAX_HEIGHT = 240;
const PHONE_MAX_LINES = 6;
const PHONE_EXTRA = 20;
const FALLBACK_LINE_HEIGHT = 22;

/** The field's height for its content's height; beyond the maximum it scrolls. */
export function fieldHeight(
  contentHeight: number,
  lineHeight: number,
  phone: boolean,
): { height: number; scrolls: boolean } {
  const line = Number.isFinite(lineHeight) && lineHeight > 0 ? lineHeight : FALLBACK_LINE_HEIGHT;
  const max = phone ? Math.round(PHONE_MAX_LINES * line + PHONE_EXTRA) : DESKTOP_MAX_HEIGHT;
  return { height: Math.min(contentHeight, max), scrolls: contentHeight > max };
}
