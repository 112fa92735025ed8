import { describe, expect, it } from 'vitest';
import { settingsPatchBody, WRITABLE_SETTINGS_KEYS } from './settings_record';

const EVERY_WRITABLE = Object.fromEntries(
  WRITABLE_SETTINGS_KEYS.map((key, index) => [key, `value ${index}`]),
);

describe('settings save rule', () => {
  it('knows exactly 47 distinct writable keys', () => {
    expect(new Set(WRITABLE_SETTINGS_KEYS).size).toBe(47);
  });

  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ['an empty object sends nothing', {}, {}],
    [
      'null values are copied',
      { default_model: null, sso_ldap_role_map: null },
      { default_model: null, sso_ldap_role_map: null },
    ],
    [
      'read-only facts and stored-secret flags stay behind',
      {
        code_execution_sandbox: 'full',
        audit_hec_token_set: true,
        sso_oidc_client_secret_set: true,
        sso_ldap_bind_password_set: false,
        brand_name: 'Acme',
      },
      { brand_name: 'Acme' },
    ],
    ['unknown keys stay behind', { id: 'x', __proto__x: 1, toString: 'no' }, {}],
    ['write-only secrets travel when handed in', { audit_hec_token: 't0k' }, { audit_hec_token: 't0k' }],
    [
      'falsy values are copied as they are',
      { max_tokens: 0, web_search_url: '', ocr_enabled: false },
      { max_tokens: 0, web_search_url: '', ocr_enabled: false },
    ],
    [
      'every writable key with the read-only ones beside it',
      { ...EVERY_WRITABLE, code_execution_sandbox: 'full', audit_hec_token_set: true },
      EVERY_WRITABLE,
    ],
  ])('%s', (_name, handed, expected) => {
    expect(settingsPatchBody(handed)).toEqual(expected);
  });

  it('ignores keys inherited rather than owned', () => {
    const handed = Object.create({ brand_name: 'inherited' }) as Record<string, unknown>;
    expect(settingsPatchBody(handed)).toEqual({});
  });
});
