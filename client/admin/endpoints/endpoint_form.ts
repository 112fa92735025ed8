// The endpoint editor's form: its defaults, how a record fills it, how the overrides text is read, and the
// write body a save sends (or why it sends nothing).
import type { EndpointRecord, EndpointWriteBody } from '../api/records';
import { ENDPOINT_TEXTS } from './endpoint_texts';

export interface EndpointForm {
  name: string;
  base_url: string;
  api_key: string;
  enabled: boolean;
  weight: string;
  request_overrides: string;
}

export const NEW_ENDPOINT_FORM: EndpointForm = {
  name: '',
  base_url: '',
  api_key: '',
  enabled: true,
  weight: '1',
  request_overrides: '',
};

export function isNonEmptyObject(value: unknown): value is Record<string, unknown> {
  return (
    typeof value === 'object' && value !== null && !Array.isArray(value) && Object.keys(value).length > 0
  );
}

export function formFromRecord(record: EndpointRecord): EndpointForm {
  return {
    name: record.name,
    base_url: record.base_url,
    api_key: '',
    enabled: record.enabled,
    weight: String(record.weight),
    request_overrides: isNonEmptyObject(record.request_overrides)
      ? JSON.stringify(record.request_overrides, null, 2)
      : '',
  };
}

export type OverridesReading =
  { value: Record<string, unknown>; error: null } | { value: null; error: string };

export function parseOverrides(text: string): OverridesReading {
  const trimmed = text.trim();
  if (trimmed === '') return { value: {}, error: null };
  let parsed: unknown;
  try {
    parsed = JSON.parse(trimmed);
  } catch (error) {
    return { value: null, error: (error instanceof Error && error.message) || 'Invalid JSON' };
  }
  if (typeof parsed !== 'object' || parsed === null || Array.isArray(parsed)) {
    return { value: null, error: 'Must be a JSON object.' };
  }
  return { value: parsed as Record<string, unknown>, error: null };
}

/** Empty, unreadable or zero weights mean the default share of 1; other values go as typed. */
export function readWeight(text: string): number {
  const value = Number(text.trim());
  return text.trim() === '' || Number.isNaN(value) || value === 0 ? 1 : value;
}

export type WriteOutcome = { body: EndpointWriteBody } | { refusal: string; detail?: string };

export function endpointWriteBody(form: EndpointForm): WriteOutcome {
  const overrides = parseOverrides(form.request_overrides);
  if (overrides.error !== null) return { refusal: ENDPOINT_TEXTS.overridesInvalid, detail: overrides.error };
  const body: EndpointWriteBody = {
    name: form.name.trim(),
    base_url: form.base_url.trim(),
    enabled: form.enabled,
    weight: readWeight(form.weight),
    request_overrides: overrides.value,
  };
  const key = form.api_key.trim();
  if (key !== '') body.api_key = key;
  if (body.name === '' || body.base_url === '') return { refusal: ENDPOINT_TEXTS.required };
  return { body };
}
