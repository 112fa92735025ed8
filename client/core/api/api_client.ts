// JSON requests to the workspace server with the session's bearer token, multipart uploads and raw byte downloads.
import { sessionStore } from '../session/session_store';
import { buildApiUrl, type Query } from './api_url';
import { ensureSuccess, orNetworkError, send } from './http';

export interface RequestOptions {
  /** Any JSON value, or a multipart form sent as it is. */
  body?: unknown;
  /** Attach the session's bearer token (default true). */
  auth?: boolean;
  /** Sign the session out when the server answers 401 (default true). */
  logoutOn401?: boolean;
  baseUrl?: string;
  query?: Query;
  headers?: HeadersInit;
  method?: string;
  signal?: AbortSignal;
}

export type MethodOptions = Omit<RequestOptions, 'method' | 'body'>;

export interface UploadOptions extends MethodOptions {
  /** Extra text fields, appended after the files. */
  fields?: Record<string, string>;
}

/** The token a request goes out with: the session's, read at the moment the request starts. */
export function requestToken(auth = true): string | null {
  return auth ? sessionStore.getState().token : null;
}

export function authHeaders(auth = true, token = requestToken(auth)): Record<string, string> {
  return auth && token ? { Authorization: `Bearer ${token}` } : {};
}

/** The caller's headers go last, so theirs replace ours whatever their letter case. */
function mergeHeaders(ours: Record<string, string>, callers?: HeadersInit): Headers {
  const headers = new Headers(ours);
  new Headers(callers).forEach((value, name) => headers.set(name, value));
  return headers;
}

function encodeBody(body: unknown, headers: Headers): BodyInit | undefined {
  if (body === undefined) return undefined;
  // The platform writes a multipart form's content type itself, with its boundary.
  if (body instanceof FormData) return body;
  headers.set('Content-Type', 'application/json');
  return JSON.stringify(body);
}

function requestInit(options: RequestOptions, headers: Headers, body?: BodyInit): RequestInit {
  return { method: options.method ?? 'GET', headers, body, signal: options.signal };
}

/** Sends one request and decodes the JSON answer; 204 and an empty body give undefined. */
export async function apiRequest<T = unknown>(path: string, options: RequestOptions = {}): Promise<T> {
  const sentToken = requestToken(options.auth);
  const headers = mergeHeaders(
    { Accept: 'application/json', ...authHeaders(options.auth, sentToken) },
    options.headers,
  );
  const body = encodeBody(options.body, headers);
  const url = buildApiUrl(path, options.baseUrl, options.query);
  const response = await send(url, requestInit(options, headers, body));
  await ensureSuccess(response, { logoutOn401: options.logoutOn401 ?? true, sentToken });
  if (response.status === 204) return undefined as T;
  const text = await orNetworkError(() => response.text(), options.signal);
  return (text === '' ? undefined : JSON.parse(text)) as T;
}

export const api = {
  get: <T = unknown>(path: string, options?: MethodOptions) =>
    apiRequest<T>(path, { ...options, method: 'GET' }),
  post: <T = unknown>(path: string, body?: unknown, options?: MethodOptions) =>
    apiRequest<T>(path, { ...options, body, method: 'POST' }),
  patch: <T = unknown>(path: string, body?: unknown, options?: MethodOptions) =>
    apiRequest<T>(path, { ...options, body, method: 'PATCH' }),
  put: <T = unknown>(path: string, body?: unknown, options?: MethodOptions) =>
    apiRequest<T>(path, { ...options, body, method: 'PUT' }),
  delete: <T = unknown>(path: string, options?: MethodOptions) =>
    apiRequest<T>(path, { ...options, method: 'DELETE' }),
};

/** POSTs files as a multipart form, each under `fieldName` with its own name, then the extra fields. */
export function uploadFiles<T = unknown>(
  path: string,
  files: File | readonly File[],
  fieldName = 'file',
  options: UploadOptions = {},
): Promise<T> {
  const { fields, ...requestOptions } = options;
  const form = new FormData();
  const list: readonly File[] = files instanceof File ? [files] : files;
  for (const file of list) form.append(fieldName, file, file.name);
  for (const [name, value] of Object.entries(fields ?? {})) form.append(name, value);
  return apiRequest<T>(path, { ...requestOptions, body: form, method: 'POST' });
}

/** The answer's body as raw bytes; only the token and the caller's headers are sent (no Accept). */
export async function downloadBytes(
  path: string,
  options: MethodOptions = {},
): Promise<Uint8Array<ArrayBuffer>> {
  const sentToken = requestToken(options.auth);
  const headers = mergeHeaders(authHeaders(options.auth, sentToken), options.headers);
  const url = buildApiUrl(path, options.baseUrl, options.query);
  const response = await send(url, requestInit(options, headers));
  await ensureSuccess(response, { logoutOn401: options.logoutOn401 ?? true, sentToken });
  return new Uint8Array(await orNetworkError(() => response.arrayBuffer(), options.signal));
}
