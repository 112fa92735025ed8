// Checking a candidate server address on the connect screen: the form's rules, and the health request with
// its 8000 ms limit.
import { errorText } from '../../core/api/errors';
import { trimServerAddress } from '../../core/session/server_address';
import { fetchHealth } from '../auth_queries';
import type { AuthMessage } from '../card/auth_message';

export const HEALTH_CHECK_TIMEOUT_MS = 8000;

/** The address the form submits, without surrounding white space and trailing "/", or why it cannot be. */
export function readAddressField(text: string): { address: string } | { error: AuthMessage } {
  const address = trimServerAddress(text);
  if (address === '') return { error: { key: 'connect.error.empty' } };
  if (!/^https?:\/\//i.test(address)) return { error: { key: 'connect.error.scheme' } };
  return { address };
}

export type ServerCheck = { kind: 'ok'; version: string } | { kind: 'failed'; message: AuthMessage };

/**
 * Asks the address for "/health". A server that has not answered after the limit is given up on; a check the
 * caller cancels rejects with the abort error, which is never reported.
 */
export async function checkServer(address: string, cancel?: AbortSignal): Promise<ServerCheck> {
  const request = new AbortController();
  const onCancel = () => request.abort(cancel?.reason);
  cancel?.addEventListener('abort', onCancel, { once: true });
  let timedOut = false;
  const timer = window.setTimeout(() => {
    timedOut = true;
    request.abort();
  }, HEALTH_CHECK_TIMEOUT_MS);
  try {
    const answer = await fetchHealth(address, request.signal);
    const version = answer?.version;
    return {
      kind: 'ok',
      version: typeof version === 'string' || typeof version === 'number' ? String(version) : '',
    };
  } catch (error) {
    if (timedOut) return { kind: 'failed', message: { key: 'connect.error.timeout' } };
    if (cancel?.aborted) throw error;
    return { kind: 'failed', message: { text: errorText(error) } };
  } finally {
    window.clearTimeout(timer);
    cancel?.removeEventListener('abort', onCancel);
  }
}
