// The installation's settings record and the rule that turns what a page hands in into the body of a save:
// only the writable keys travel, so read-only facts and the "a secret is stored" flags never go back.
import { api } from '../../core/api/api_client';

export type RoleMap = Record<string, string> | null;

export interface SettingsRecord {
  web_search_enabled: boolean;
  web_search_url: string;
  default_model: string | null;
  max_context_tokens: number;
  max_tokens: number;
  summary_threshold_tokens: number;
  brand_name: string;
  global_instructions: string;
  rag_rerank_enabled: boolean;
  rag_embedding_model: string;
  rag_rerank_model: string;
  code_execution_enabled: boolean;
  code_execution_sandbox: string;
  public_base_url: string;
  ocr_enabled: boolean;
  ocr_languages: string;
  auth_local_enabled: boolean;
  auth_lockout_attempts: number;
  auth_lockout_minutes: number;
  session_idle_minutes: number;
  pii_mask_cards: boolean;
  sso_oidc_enabled: boolean;
  sso_oidc_name: string;
  sso_oidc_issuer: string;
  sso_oidc_client_id: string;
  sso_oidc_scopes: string;
  sso_oidc_group_claim: string;
  sso_oidc_auto_provision: boolean;
  sso_oidc_role_map: RoleMap;
  sso_oidc_client_secret_set: boolean;
  sso_ldap_enabled: boolean;
  sso_ldap_url: string;
  sso_ldap_start_tls: boolean;
  sso_ldap_bind_dn: string;
  sso_ldap_user_base: string;
  sso_ldap_user_filter: string;
  sso_ldap_group_attr: string;
  sso_ldap_auto_provision: boolean;
  sso_ldap_role_map: RoleMap;
  sso_ldap_bind_password_set: boolean;
  audit_syslog_url: string;
  audit_syslog_format: string;
  audit_syslog_ca: string;
  audit_hec_url: string;
  audit_hec_token_set: boolean;
  retention_conversations_days: number;
  retention_attachments_days: number;
  retention_audit_pseudonymize_days: number;
}

/** The secrets a page may send but the record never holds. */
export interface SettingsSecrets {
  sso_oidc_client_secret: string;
  sso_ldap_bind_password: string;
  /** Null removes the stored token. */
  audit_hec_token: string | null;
}

export const WRITABLE_SETTINGS_KEYS = [
  'web_search_enabled',
  'web_search_url',
  'default_model',
  'max_context_tokens',
  'max_tokens',
  'summary_threshold_tokens',
  'brand_name',
  'global_instructions',
  'rag_rerank_enabled',
  'code_execution_enabled',
  'public_base_url',
  'auth_local_enabled',
  'auth_lockout_attempts',
  'auth_lockout_minutes',
  'session_idle_minutes',
  'sso_oidc_enabled',
  'sso_oidc_name',
  'sso_oidc_issuer',
  'sso_oidc_client_id',
  'sso_oidc_client_secret',
  'sso_oidc_scopes',
  'sso_oidc_group_claim',
  'sso_oidc_role_map',
  'sso_oidc_auto_provision',
  'sso_ldap_enabled',
  'sso_ldap_url',
  'sso_ldap_start_tls',
  'sso_ldap_bind_dn',
  'sso_ldap_bind_password',
  'sso_ldap_user_base',
  'sso_ldap_user_filter',
  'sso_ldap_group_attr',
  'sso_ldap_role_map',
  'sso_ldap_auto_provision',
  'pii_mask_cards',
  'audit_syslog_url',
  'audit_syslog_format',
  'audit_syslog_ca',
  'audit_hec_url',
  'audit_hec_token',
  'ocr_enabled',
  'ocr_languages',
  'rag_embedding_model',
  'rag_rerank_model',
  'retention_conversations_days',
  'retention_attachments_days',
  'retention_audit_pseudonymize_days',
] as const satisfies readonly (keyof (SettingsRecord & SettingsSecrets))[];

export type WritableSettingsKey = (typeof WRITABLE_SETTINGS_KEYS)[number];
export type SettingsChanges = Partial<Pick<SettingsRecord & SettingsSecrets, WritableSettingsKey>>;

/** Copies every writable key present in `handed`, null values included, and nothing else. */
export function settingsPatchBody(handed: Readonly<Record<string, unknown>>): Record<string, unknown> {
  const body: Record<string, unknown> = {};
  for (const key of WRITABLE_SETTINGS_KEYS) {
    if (Object.hasOwn(handed, key)) body[key] = handed[key];
  }
  return body;
}

export function saveSettings(handed: Readonly<Record<string, unknown>>): Promise<unknown> {
  return api.patch('/admin/settings', settingsPatchBody(handed));
}
