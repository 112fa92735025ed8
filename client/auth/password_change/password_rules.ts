// The checks of the forced password change, in the order they are made; the first that fails is shown.
import type { AuthMessage } from '../card/auth_message';

export const MINIMUM_PASSWORD_LENGTH = 12;

export interface PasswordChange {
  current: string;
  next: string;
  confirmation: string;
}

/** Length counts characters as the user sees them, so an emoji or an Armenian letter is one. */
function characterCount(text: string): number {
  return [...text].length;
}

export function passwordChangeProblem({ current, next, confirmation }: PasswordChange): AuthMessage | null {
  if (current === '' || next === '') return { key: 'password.error.required' };
  if (characterCount(next) < MINIMUM_PASSWORD_LENGTH)
    return { key: 'password.error.tooShort', values: { min: MINIMUM_PASSWORD_LENGTH } };
  if (next === current) return { key: 'password.error.same' };
  if (next !== confirmation) return { key: 'password.error.mismatch' };
  return null;
}
