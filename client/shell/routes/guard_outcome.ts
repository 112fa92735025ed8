// What the route guards decide for a session: wait for the stored session, send the user elsewhere, or show
// the screen. Pure, so that every case is a row in a table.
import type { SessionFields } from '../../core/session/session_store';

export type GuardOutcome = { kind: 'wait' } | { kind: 'redirect'; to: string } | { kind: 'show' };

export type GuardSession = Pick<SessionFields, 'hydrated' | 'url' | 'token' | 'mustChangePassword'>;

export const CHANGE_PASSWORD_PATH = '/change-password';

const WAIT: GuardOutcome = { kind: 'wait' };
const SHOW: GuardOutcome = { kind: 'show' };
const redirect = (to: string): GuardOutcome => ({ kind: 'redirect', to });

export function signedInOutcome(
  session: GuardSession,
  pathname: string,
  inDesktopHost: boolean,
): GuardOutcome {
  if (!session.hydrated) return WAIT;
  if (inDesktopHost && session.url === '') return redirect('/connect');
  if (session.token === null) return redirect('/login');
  if (session.mustChangePassword && pathname !== CHANGE_PASSWORD_PATH) return redirect(CHANGE_PASSWORD_PATH);
  return SHOW;
}

/**
 * A session the signed-in guard would send back here (the desktop host without a server address) is not
 * redirected to "/", or the two guards would bounce the user between them for ever.
 */
export function guestOutcome(session: GuardSession, inDesktopHost: boolean): GuardOutcome {
  if (!session.hydrated) return WAIT;
  const hasServer = !inDesktopHost || session.url !== '';
  if (session.token !== null && hasServer) return redirect('/');
  return SHOW;
}
