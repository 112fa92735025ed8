import { describe, expect, it } from 'vitest';
import { accountName, initials } from './account_names';

describe('account names', () => {
  it.each([
    ['Ada Lovelace', 'ada', 'AL', 'Ada Lovelace'],
    ['Ada King Lovelace', 'ada', 'AK', 'Ada King Lovelace'],
    ['  ada   lovelace  ', 'ada', 'AL', 'ada   lovelace'],
    ['', 'grace hopper', 'GH', 'grace hopper'],
    ['   ', 'grace', 'G', 'grace'],
    ['Անի Սարգսյան', 'ani', 'ԱՍ', 'Անի Սարգսյան'],
    ['Юрий', 'yuri', 'Ю', 'Юрий'],
    ['😀 smile', 'x', '😀S', '😀 smile'],
    ['', '', '?', null],
  ])('display name %j and username %j: %s, %s', (display_name, username, badge, name) => {
    expect(initials({ display_name, username })).toBe(badge);
    expect(accountName({ display_name, username })).toBe(name);
  });

  it('without a user', () => {
    expect(initials(null)).toBe('?');
    expect(accountName(null)).toBeNull();
  });
});
