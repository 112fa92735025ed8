// The rules of the Settings page's form: what counts as changed, the public address's normal form and
// validity, and how a number field reads its text.
import type { SettingsChanges, SettingsRecord } from '../api/settings_record';

/** Trimmed, without trailing slashes: the form in which the address is stored and sent. */
export function normalisePublicAddress(text: string): string {
  return text.trim().replace(/\/+$/, '');
}

export function isValidPublicAddress(text: string): boolean {
  const normal = normalisePublicAddress(text);
  return normal === '' || /^https?:\/\/.+/.test(normal);
}

/** The typed text as a number; empty or unreadable text counts as 0. */
export function readNumber(text: string): number {
  const value = Number(text.trim());
  return text.trim() === '' || !Number.isFinite(value) ? 0 : value;
}

/**
 * Only the fields edited to a value other than the record's travel, so a save from this page never writes back
 * what another page (sign-in, delivery) changed since this one loaded. The public address goes in its normal
 * form.
 */
export function changedSettings(record: SettingsRecord, edits: SettingsChanges): SettingsChanges {
  const changed: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(edits)) {
    const sent =
      key === 'public_base_url' && typeof value === 'string' ? normalisePublicAddress(value) : value;
    if (sent !== record[key as keyof SettingsRecord]) changed[key] = sent;
  }
  return changed;
}
