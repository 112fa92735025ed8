import { describe, expect, it } from 'vitest';
import { passwordChangeProblem } from './password_rules';

describe('forced password change checks, in order', () => {
  it.each<[string, string, string, string, string | null]>([
    ['both empty', '', '', '', 'password.error.required'],
    ['current empty though the rest is wrong too', '', 'short', 'other', 'password.error.required'],
    ['new empty', 'old password 1', '', '', 'password.error.required'],
    ['11 characters', 'old password 1', 'elevenchars', 'elevenchars', 'password.error.tooShort'],
    ['11 characters that also mismatch', 'old password 1', 'elevenchars', 'x', 'password.error.tooShort'],
    ['12 Armenian letters count as 12', 'old password 1', 'ԱԲԳԴԵԶԷԸԹԺԻԼ', 'ԱԲԳԴԵԶԷԸԹԺԻԼ', null],
    [
      '11 emoji are 11 characters however many code units',
      'old password 1',
      '🔑'.repeat(11),
      '🔑'.repeat(11),
      'password.error.tooShort',
    ],
    [
      'the same as the current one',
      'same password 12',
      'same password 12',
      'different',
      'password.error.same',
    ],
    [
      'confirmation differs',
      'old password 1',
      'new password 12',
      'new password 13',
      'password.error.mismatch',
    ],
    ['all fine', 'old password 1', 'new password 12', 'new password 12', null],
  ])('%s', (_name, current, next, confirmation, key) => {
    const problem = passwordChangeProblem({ current, next, confirmation });
    expect(problem && 'key' in problem ? problem.key : problem).toBe(key);
  });

  it('names the minimum in the too-short text', () => {
    expect(passwordChangeProblem({ current: 'a', next: 'b', confirmation: 'b' })).toEqual({
      key: 'password.error.tooShort',
      values: { min: 12 },
    });
  });
});
