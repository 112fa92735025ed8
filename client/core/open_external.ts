// Opens an address outside the client: with the system's default handler in the desktop host, in a
// new browsing context without access back to this page in a browser.
import { isDesktopHost } from './host/bridge';
import { loadHostService } from './host/host_services';

/** In the host a refusal (a scheme the opener does not accept) rejects to the caller. */
export async function openExternal(address: string): Promise<void> {
  if (isDesktopHost()) {
    const { openUrl } = await loadHostService('opener');
    await openUrl(address);
    return;
  }
  window.open(address, '_blank', 'noopener,noreferrer');
}
