// Opens an address outside the client: with the system's default handler in the desktop host, in a
// new browsing context without access back to this page in a browser. Both accept the same schemes, so a
// script or data address in model text cannot run in a new tab either.
import { isDesktopHost } from './host/bridge';
import { loadHostService } from './host/host_services';

const OPENABLE_SCHEMES = ['http', 'https', 'mailto', 'tel'];

/** The refusal text of an address the opener does not accept, as the host words it; null when accepted. */
export function openerRefusal(address: string): string | null {
  const scheme = /^([a-z][a-z0-9+.-]*):/i.exec(address)?.[1]?.toLowerCase();
  if (scheme === undefined) return 'the address has no scheme';
  return OPENABLE_SCHEMES.includes(scheme) ? null : `addresses of this scheme cannot be opened: ${scheme}`;
}

/** A refusal (a scheme the opener does not accept) rejects to the caller with a plain error text. */
export async function openExternal(address: string): Promise<void> {
  if (isDesktopHost()) {
    const { openUrl } = await loadHostService('opener');
    await openUrl(address);
    return;
  }
  const refusal = openerRefusal(address);
  // The rejection is a plain text, as the host's refusal is, so callers handle both alike.
  // eslint-disable-next-line @typescript-eslint/prefer-promise-reject-errors
  if (refusal !== null) return Promise.reject(refusal);
  window.open(address, '_blank', 'noopener,noreferrer');
}
