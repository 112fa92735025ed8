// What the account menu shows for the signed-in user: the initials of its badge and the name beside it.
import type { User } from '../../core/session/user';

const words = (text: string) => text.split(/\s+/).filter(Boolean);

/** The first letters of the first two words of the display name, else of the username, else "?". */
export function initials(user: Pick<User, 'display_name' | 'username'> | null): string {
  const source = words(user?.display_name ?? '').length ? user?.display_name : user?.username;
  const letters = words(source ?? '')
    .slice(0, 2)
    .map((word) => Array.from(word)[0]?.toLocaleUpperCase() ?? '')
    .join('');
  return letters || '?';
}

/** The name under the badge, or null when the user has neither a display name nor a username. */
export function accountName(user: Pick<User, 'display_name' | 'username'> | null): string | null {
  return user?.display_name?.trim() || user?.username?.trim() || null;
}
