// A text the auth screens show: a key of the `auth` catalogue, or a text given by the server or an error, shown
// as it is.
import type { TFunction } from 'i18next';
import type english from '../../i18n/en/auth.json';

type Leaves<Tree, Prefix extends string = ''> = {
  [Key in keyof Tree & string]: Tree[Key] extends string
    ? `${Prefix}${Key}`
    : Leaves<Tree[Key], `${Prefix}${Key}.`>;
}[keyof Tree & string];

export type AuthKey = Leaves<typeof english>;

export type AuthMessage = { key: AuthKey; values?: Record<string, string | number> } | { text: string };

export function messageText(t: TFunction<'auth'>, message: AuthMessage): string {
  return 'key' in message ? t(message.key, message.values) : message.text;
}
