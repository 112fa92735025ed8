// The two failures every request can raise, the reading of an error answer, and the display text of any failure.
import { i18n } from '../i18n/i18n';

export const CANNOT_REACH_SERVER = 'Cannot reach the server';
export const EMPTY_STREAM = 'Server returned an empty stream';
const UNEXPECTED_ERROR = 'Unexpected error';

/** Longest stretch of a non-JSON error page (a proxy's HTML, say) that is shown to the user. */
const RAW_BODY_PREVIEW_LENGTH = 300;

/** Statuses whose non-JSON bodies are more telling than a generic message. */
const STATUSES_SHOWING_RAW_BODY = new Set([401, 403, 404, 413, 423, 429]);

/** An answer outside the 200 range; its message is the display text. */
export class ApiError extends Error {
  override readonly name = 'ApiError';
  readonly status: number;
  readonly detail: string;
  /** The parsed JSON body, the raw text when it was not JSON, or undefined when empty or unreadable. */
  readonly body: unknown;

  constructor(status: number, detail: string, body?: unknown) {
    super(detail);
    this.status = status;
    this.detail = detail;
    this.body = body;
  }

  get isUnauthorized(): boolean {
    return this.status === 401;
  }

  get isLocked(): boolean {
    return this.status === 423;
  }

  get lockedUntil(): string | null {
    const lockedUntil = isPlainObject(this.body) ? this.body.locked_until : undefined;
    return typeof lockedUntil === 'string' && lockedUntil !== '' ? lockedUntil : null;
  }

  get isPasswordChangeRequired(): boolean {
    return this.status === 403 && this.detail.toLowerCase().includes('password change required');
  }
}

/** No answer arrived at all. */
export class NetworkError extends Error {
  override readonly name = 'NetworkError';

  constructor(message: string = CANNOT_REACH_SERVER) {
    super(message);
  }
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** A cancellation by the caller: never reported, whatever raised it. */
export function isAbortError(error: unknown, signal?: AbortSignal): boolean {
  return signal?.aborted === true || (error instanceof Error && error.name === 'AbortError');
}

/** The server's own explanation: `detail`, else `message`; lists and objects are shown as their JSON text. */
function explanationOf(body: unknown): string | null {
  if (!isPlainObject(body)) return null;
  const explanation = body.detail ?? body.message;
  if (typeof explanation === 'string') return explanation === '' ? null : explanation;
  if (explanation === undefined || explanation === null || explanation === 0 || explanation === false)
    return null;
  return JSON.stringify(explanation);
}

function statusMessage(status: number, fallback: string): string {
  if (status === 502 || status === 503 || status === 504) return i18n.t('common:error.serverUnavailable');
  if (status === 500) return i18n.t('common:error.serverError');
  if (STATUSES_SHOWING_RAW_BODY.has(status)) return fallback;
  return `HTTP ${status}`;
}

async function readTextOrNothing(response: Response): Promise<string> {
  try {
    return await response.text();
  } catch {
    return '';
  }
}

/** Turns an answer outside the 200 range into an ApiError with the text the screens show. */
export async function readErrorResponse(response: Response): Promise<ApiError> {
  let fallback = `${response.status} ${response.statusText}`.trim();
  const text = await readTextOrNothing(response);
  let body: unknown;
  let detail: string | null = null;
  if (text !== '') {
    try {
      body = JSON.parse(text) as unknown;
      detail = explanationOf(body);
    } catch {
      body = text;
      // A blank page says nothing; the status line then stays the better fallback.
      fallback = text.slice(0, RAW_BODY_PREVIEW_LENGTH).trim() || fallback;
    }
  }
  return new ApiError(response.status, detail ?? statusMessage(response.status, fallback), body);
}

/** The display text of any failure; host refusals arrive as bare texts and are not shown as they are. */
export function errorText(error: unknown): string {
  if (error instanceof ApiError) return error.detail;
  if (error instanceof Error) return error.message;
  return UNEXPECTED_ERROR;
}
