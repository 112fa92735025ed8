import { describe, expect, it } from 'vitest';
import { ApiError, NetworkError } from '../../core/api/errors';
import { readSignInMethods } from '../auth_queries';
import { formatLockoutTime, lockoutEnd } from './lockout';
import { readSignInFailure } from './sign_in_failure';

const NOW = Date.parse('2026-12-15T12:00:00Z');

describe('sign-in methods record', () => {
  it.each<[string, unknown, ReturnType<typeof readSignInMethods>]>([
    [
      'all offered',
      { local: true, ldap: true, oidc: [{ id: 'corp', name: 'Corp SSO' }] },
      { local: true, ldap: true, oidc: [{ id: 'corp', name: 'Corp SSO' }] },
    ],
    ['local only refused by an exact false', { local: false }, { local: false, ldap: false, oidc: [] }],
    [
      'local kept on by anything else',
      { local: 'false', ldap: 'true' },
      { local: true, ldap: false, oidc: [] },
    ],
    [
      'a provider without a name is named by its id',
      { oidc: [{ id: 'corp' }, { id: 'b', name: '' }] },
      {
        local: true,
        ldap: false,
        oidc: [
          { id: 'corp', name: 'corp' },
          { id: 'b', name: 'b' },
        ],
      },
    ],
    [
      'entries without a usable id are dropped, order kept',
      {
        oidc: [
          { name: 'no id' },
          null,
          'corp',
          { id: '' },
          { id: 7 },
          { id: 'z', name: 'Z' },
          { id: 'a', name: 5 },
        ],
      },
      {
        local: true,
        ldap: false,
        oidc: [
          { id: 'z', name: 'Z' },
          { id: 'a', name: 'a' },
        ],
      },
    ],
    ['oidc that is not a list', { oidc: { id: 'corp' } }, { local: true, ldap: false, oidc: [] }],
    ['no answer at all', undefined, { local: true, ldap: false, oidc: [] }],
    ['a list instead of an object', [1, 2], { local: true, ldap: false, oidc: [] }],
  ])('%s', (_name, answer, expected) => {
    expect(readSignInMethods(answer)).toEqual(expected);
  });
});

describe('lockout countdown', () => {
  it.each([
    [90_000, '1:30'],
    [89_001, '1:30'],
    [89_000, '1:29'],
    [60_000, '1:00'],
    [59_999, '1:00'],
    [9_000, '0:09'],
    [200, '0:01'],
    [0, '0:00'],
    [-5_000, '0:00'],
    [3_600_000, '60:00'],
  ])('%i ms reads %s', (remaining, text) => {
    expect(formatLockoutTime(remaining)).toBe(text);
  });

  it.each<[string, string | null, number | null]>([
    ['90 s ahead', '2026-12-15T12:01:30Z', NOW + 90_000],
    ['with an offset', '2026-12-15T13:01:30+01:00', NOW + 90_000],
    ['exactly now', '2026-12-15T12:00:00Z', null],
    ['in the past', '2026-12-15T11:59:00Z', null],
    ['unreadable', 'soon', null],
    ['missing', null, null],
  ])('the end of a lockout %s', (_name, lockedUntil, end) => {
    expect(lockoutEnd(lockedUntil, NOW)).toBe(end);
  });
});

describe('a failed password sign-in', () => {
  const locked = (body: unknown) => new ApiError(423, 'Too many failed attempts.', body);
  it.each<[string, unknown, boolean, ReturnType<typeof readSignInFailure>]>([
    [
      '423 with a lock ahead counts down',
      locked({ locked_until: '2026-12-15T12:01:30Z' }),
      true,
      { kind: 'locked', until: NOW + 90_000 },
    ],
    [
      '423 without locked_until',
      locked({ detail: 'locked' }),
      true,
      { kind: 'alert', message: { key: 'login.error.lockedUnknown' } },
    ],
    [
      '423 with an empty locked_until',
      locked({ locked_until: '' }),
      true,
      { kind: 'alert', message: { key: 'login.error.lockedUnknown' } },
    ],
    [
      '423 with a lock in the past',
      locked({ locked_until: '2026-12-15T11:00:00Z' }),
      true,
      { kind: 'alert', message: { key: 'login.error.lockedUnknown' } },
    ],
    [
      '401',
      new ApiError(401, 'Incorrect username or password'),
      true,
      { kind: 'field', message: { key: 'login.error.credentials' } },
    ],
    [
      '403 with password sign-in on shows the detail',
      new ApiError(403, 'This account is deactivated.'),
      true,
      { kind: 'alert', message: { text: 'This account is deactivated.' } },
    ],
    [
      '403 with password sign-in off',
      new ApiError(403, 'Password sign-in is disabled.'),
      false,
      { kind: 'alert', message: { key: 'login.error.localDisabled' } },
    ],
    [
      '500',
      new ApiError(500, 'The server hit an error. Try again.'),
      true,
      { kind: 'field', message: { text: 'The server hit an error. Try again.' } },
    ],
    ['no answer', new NetworkError(), true, { kind: 'field', message: { text: 'Cannot reach the server' } }],
    ['a bare text', 'refused', true, { kind: 'field', message: { text: 'Unexpected error' } }],
  ])('%s', (_name, error, localSignIn, expected) => {
    expect(readSignInFailure(error, localSignIn, NOW)).toEqual(expected);
  });
});
