// The delivery form's rules: what it shows, what "Save delivery" sends, and how a sink test reads.
import type { SettingsChanges, SettingsRecord } from '../api/settings_record';
import type { SinkTestResult } from '../api/usage_audit';

export type DeliveryField = 'audit_syslog_url' | 'audit_syslog_format' | 'audit_syslog_ca' | 'audit_hec_url';
export type DeliveryForm = Record<DeliveryField, string>;
export type DeliveryEdits = Partial<DeliveryForm>;

export const DELIVERY_DEFAULTS: DeliveryForm = {
  audit_syslog_url: '',
  audit_syslog_format: 'rfc5424',
  audit_syslog_ca: '',
  audit_hec_url: '',
};

/** The two record layouts a syslog collector takes; their names are the standards', the same in every language. */
export const SYSLOG_FORMATS = [
  { value: 'rfc5424', label: 'RFC 5424' },
  { value: 'cef', label: 'CEF' },
] as const;

/** Placeholders: example addresses, the same in every language. */
export const DELIVERY_EXAMPLES = {
  syslogUrl: 'tls://siem.example.org:6514',
  ca: '-----BEGIN CERTIFICATE-----',
  hecUrl: 'https://hec.example.org:8088/services/collector/event',
};

/** The write-only token: left alone, replaced by what was typed, or removed. */
export type TokenControl = { state: 'keep' } | { state: 'set'; value: string } | { state: 'clear' };
export const KEEP_TOKEN: TokenControl = { state: 'keep' };

/** Per field: the edit, else the record's value, else the default. */
export function deliveryForm(
  record: Partial<SettingsRecord> | undefined,
  edits: DeliveryEdits,
): DeliveryForm {
  const form = { ...DELIVERY_DEFAULTS };
  for (const field of Object.keys(DELIVERY_DEFAULTS) as DeliveryField[]) {
    form[field] = edits[field] ?? record?.[field] ?? DELIVERY_DEFAULTS[field];
  }
  return form;
}

/**
 * Only what was edited travels, so saving delivery never writes back a field another page changed meanwhile. A
 * token opened for change but left empty is not a request to store an empty token.
 */
export function deliveryChanges(edits: DeliveryEdits, token: TokenControl): SettingsChanges {
  const changes: SettingsChanges = { ...edits };
  if (token.state === 'set' && token.value !== '') changes.audit_hec_token = token.value;
  if (token.state === 'clear') changes.audit_hec_token = null;
  return changes;
}

export function hasDeliveryChanges(edits: DeliveryEdits, token: TokenControl): boolean {
  return Object.keys(deliveryChanges(edits, token)).length > 0;
}

export interface SinkTestOutcome {
  allDelivered: boolean;
  description: string;
}

/** With no sink configured nothing failed, so the test counts as sent. */
export function sinkTestOutcome(
  results: readonly SinkTestResult[],
  words: { line: (name: string, result: string) => string; delivered: string; failed: string },
): SinkTestOutcome {
  return {
    allDelivered: results.every((result) => result.ok),
    description: results
      .map((result) => words.line(result.name, result.ok ? words.delivered : words.failed))
      .join(' · '),
  };
}
