import { describe, expect, it } from 'vitest';
import { bodyFrameHeight, INLINE_POLICY, resolveRawUrl, withInlinePolicy } from './frame_rules';

const META = `<meta http-equiv="Content-Security-Policy" content="${INLINE_POLICY}">`;
const HEAD = `<head>${META}</head>`;

describe('policy element in inline documents', () => {
  it.each<[string, string, string]>([
    [
      'after the opening head tag',
      '<html><head><title>x</title></head></html>',
      `<html><head>${META}<title>x</title></head></html>`,
    ],
    ['after a head tag with attributes', '<HEAD lang="en">x', `<HEAD lang="en">${META}x`],
    [
      'a new head after the html tag',
      '<!doctype html><html lang="hy"><body>x',
      `<!doctype html><html lang="hy">${HEAD}<body>x`,
    ],
    ['a new head after a doctype', '<!DOCTYPE html>\n<p>x</p>', `<!DOCTYPE html>${HEAD}\n<p>x</p>`],
    ['a new head at the very start', '<p>x</p>', `${HEAD}<p>x</p>`],
    ['a header element is not a head', '<header>x</header>', `${HEAD}<header>x</header>`],
    ['an html-like tag is not html', '<htmlx><p>', `${HEAD}<htmlx><p>`],
    ['empty text', '', HEAD],
  ])('%s', (_name, html, expected) => {
    expect(withInlinePolicy(html)).toBe(expected);
  });

  it('fetches nothing and posts no forms', () => {
    expect(INLINE_POLICY).toContain("default-src 'none'");
    expect(INLINE_POLICY).toContain("connect-src 'none'");
    expect(INLINE_POLICY).toContain("form-action 'none'");
  });
});

describe('ticket address', () => {
  it.each<[string, string, string, string | null]>([
    [
      '/api/v1/preview-tickets/t1',
      'http://core:8787',
      'http://page',
      'http://core:8787/api/v1/preview-tickets/t1',
    ],
    [
      'api/v1/preview-tickets/t1',
      'http://core:8787/',
      'http://page',
      'http://core:8787/api/v1/preview-tickets/t1',
    ],
    ['//t', 'http://core//', '', 'http://core/t'],
    ['/t', '', 'http://page:1', 'http://page:1/t'],
    ['https://cdn.example/t', 'http://core', '', 'https://cdn.example/t'],
    ['HTTP://cdn.example/t', 'http://core', '', 'HTTP://cdn.example/t'],
    ['javascript:alert(1)', 'http://core', '', null],
    ['data:text/html,<script>x</script>', 'http://core', '', null],
    ['blob:http://core/1', 'http://core', '', null],
    ['veyrak://localhost/index.html', 'http://core', '', null],
  ])('%j with server %j and page %j → %j', (rawUrl, server, page, resolved) => {
    expect(resolveRawUrl(rawUrl, server, page)).toBe(resolved);
  });
});

describe('body frame height', () => {
  it.each<[number, number]>([
    [0, 8],
    [100, 108],
    [100.4, 109],
    [19_992, 20_000],
    [19_993, 20_000],
    [50_000, 20_000],
  ])('content %d px → frame %d px', (content, frame) => {
    expect(bodyFrameHeight(content)).toBe(frame);
  });
});
