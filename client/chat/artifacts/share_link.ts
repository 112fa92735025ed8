// The address a share link is copied as: the server's complete link when it knows one, else the session's
// server address joined to the link's path.
import { trimServerAddress } from '../../core/session/server_address';

export function shareLink(shareUrl: string | null, sharePath: string, serverAddress: string): string {
  if (shareUrl) return shareUrl;
  const path = sharePath && !sharePath.startsWith('/') ? `/${sharePath}` : sharePath;
  return `${trimServerAddress(serverAddress)}${path}`;
}
