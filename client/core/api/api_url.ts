// Addresses of the workspace server's API: the session's server, the "/api/v1" prefix, the path and a form query.
import { sessionStore } from '../session/session_store';

export const API_PREFIX = '/api/v1';

export type QueryScalar = string | number | boolean;
export type QueryValue = QueryScalar | readonly QueryScalar[] | null | undefined;
export type Query = Readonly<Record<string, QueryValue>>;

function withoutTrailingSlashes(text: string): string {
  return text.replace(/\/+$/, '');
}

function withLeadingSlash(path: string): string {
  return path.startsWith('/') ? path : `/${path}`;
}

/** The session's server address as it is now, without trailing "/"; read per request so a change applies at once. */
export function sessionBaseUrl(): string {
  return withoutTrailingSlashes(sessionStore.getState().url || '');
}

/**
 * "?" and the form-encoded query (spaces as "+"), or the empty text when no pair remains. Null, absent and empty
 * values are never sent; an empty list counts as empty too.
 */
export function queryString(query?: Query): string {
  if (!query) return '';
  const params = new URLSearchParams();
  for (const [name, value] of Object.entries(query)) {
    if (value === null || value === undefined) continue;
    const text = Array.isArray(value) ? value.join(',') : String(value);
    if (text !== '') params.append(name, text);
  }
  const encoded = params.toString();
  return encoded ? `?${encoded}` : '';
}

/** Server-given paths that already carry the prefix (download addresses) are kept as they are. */
export function buildApiUrl(path: string, baseUrl?: string, query?: Query): string {
  const base = baseUrl ? withoutTrailingSlashes(baseUrl) : sessionBaseUrl();
  const rooted = withLeadingSlash(path);
  const prefixed = rooted.startsWith(API_PREFIX) ? rooted : `${API_PREFIX}${rooted}`;
  return `${base}${prefixed}${queryString(query)}`;
}

/** The export address always gets the prefix, whatever the path holds. */
export function buildExportUrl(path: string, query?: Query): string {
  return `${sessionBaseUrl()}${API_PREFIX}${withLeadingSlash(path)}${queryString(query)}`;
}
