// What a failed password sign-in shows: a lockout countdown, a line in the alert, or a text under the fields.
import { ApiError, errorText } from '../../core/api/errors';
import type { AuthMessage } from '../card/auth_message';
import { lockoutEnd } from './lockout';

export type SignInFailure =
  | { kind: 'locked'; until: number }
  | { kind: 'alert'; message: AuthMessage }
  | { kind: 'field'; message: AuthMessage };

export function readSignInFailure(error: unknown, localSignIn: boolean, now: number): SignInFailure {
  if (error instanceof ApiError && error.status === 423) {
    const until = lockoutEnd(error.lockedUntil, now);
    return until === null
      ? { kind: 'alert', message: { key: 'login.error.lockedUnknown' } }
      : { kind: 'locked', until };
  }
  if (error instanceof ApiError && error.status === 401) {
    return { kind: 'field', message: { key: 'login.error.credentials' } };
  }
  if (error instanceof ApiError && error.status === 403) {
    return {
      kind: 'alert',
      message: localSignIn ? { text: error.detail } : { key: 'login.error.localDisabled' },
    };
  }
  return { kind: 'field', message: { text: errorText(error) } };
}
