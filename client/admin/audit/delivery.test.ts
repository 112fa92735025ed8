import { describe, expect, it } from 'vitest';
import { SETTINGS } from '../testing/fixtures';
import {
  deliveryChanges,
  deliveryForm,
  hasDeliveryChanges,
  KEEP_TOKEN,
  sinkTestOutcome,
  type DeliveryEdits,
  type TokenControl,
} from './delivery';

describe('delivery save body', () => {
  it.each<[string, DeliveryEdits, TokenControl, Record<string, unknown>]>([
    ['nothing edited', {}, KEEP_TOKEN, {}],
    ['"Change" without typing sends no token', {}, { state: 'set', value: '' }, {}],
    [
      'a typed token is sent as typed',
      {},
      { state: 'set', value: ' tok en ' },
      { audit_hec_token: ' tok en ' },
    ],
    ['"Clear" sends null', {}, { state: 'clear' }, { audit_hec_token: null }],
    [
      'only the edited fields travel',
      { audit_syslog_url: 'udp://10.0.0.7:514' },
      { state: 'set', value: '' },
      { audit_syslog_url: 'udp://10.0.0.7:514' },
    ],
    [
      'a field emptied on purpose is sent empty',
      { audit_hec_url: '', audit_syslog_format: 'cef' },
      KEEP_TOKEN,
      { audit_hec_url: '', audit_syslog_format: 'cef' },
    ],
  ])('%s', (_name, edits, token, body) => {
    expect(deliveryChanges(edits, token)).toEqual(body);
    expect(hasDeliveryChanges(edits, token)).toBe(Object.keys(body).length > 0);
  });
});

describe('delivery form', () => {
  it.each<[string, Partial<typeof SETTINGS> | undefined, DeliveryEdits, Record<string, string>]>([
    [
      'a record without the fields shows the defaults',
      { brand_name: 'x' },
      {},
      { audit_syslog_url: '', audit_syslog_format: 'rfc5424', audit_syslog_ca: '', audit_hec_url: '' },
    ],
    [
      'an edit wins over the record, even when emptied',
      { ...SETTINGS, audit_syslog_url: 'tcp://a:1', audit_syslog_format: 'cef' },
      { audit_syslog_url: '' },
      { audit_syslog_url: '', audit_syslog_format: 'cef', audit_syslog_ca: '', audit_hec_url: '' },
    ],
  ])('%s', (_name, record, edits, form) => {
    expect(deliveryForm(record, edits)).toEqual(form);
  });
});

describe('sink test description', () => {
  const words = {
    line: (name: string, result: string) => `${name}: ${result}`,
    delivered: 'delivered',
    failed: 'failed',
  };
  it.each<[string, { name: string; ok: boolean }[], boolean, string]>([
    ['no sinks count as sent', [], true, ''],
    ['one delivered', [{ name: 'syslog', ok: true }], true, 'syslog: delivered'],
    [
      'two, one failing',
      [
        { name: 'syslog', ok: true },
        { name: 'hec', ok: false },
      ],
      false,
      'syslog: delivered · hec: failed',
    ],
  ])('%s', (_name, results, allDelivered, description) => {
    expect(sinkTestOutcome(results, words)).toEqual({ allDelivered, description });
  });
});
