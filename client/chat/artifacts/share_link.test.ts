import { describe, expect, it } from 'vitest';
import { shareLink } from './share_link';

describe('share link', () => {
  it.each([
    [
      'the server knows the link',
      'https://ai.example.org/api/v1/share/t',
      '/api/v1/share/t',
      'http://10.0.0.5:8080',
      'https://ai.example.org/api/v1/share/t',
    ],
    [
      'joined to the session address',
      null,
      '/api/v1/share/t',
      'http://10.0.0.5:8080',
      'http://10.0.0.5:8080/api/v1/share/t',
    ],
    [
      'an address with a trailing slash',
      null,
      '/api/v1/share/t',
      'http://10.0.0.5:8080/',
      'http://10.0.0.5:8080/api/v1/share/t',
    ],
    [
      'an address with several trailing slashes',
      null,
      '/api/v1/share/t',
      'http://h//',
      'http://h/api/v1/share/t',
    ],
    ['a path without its leading slash', null, 'api/v1/share/t', 'http://h', 'http://h/api/v1/share/t'],
    ['an empty link from the server', '', '/s/t', 'http://h', 'http://h/s/t'],
  ])('%s', (_name, shareUrl, sharePath, address, expected) => {
    expect(shareLink(shareUrl, sharePath, address)).toBe(expected);
  });
});
