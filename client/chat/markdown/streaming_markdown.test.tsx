import { act, render } from '@testing-library/react';
import { beforeAll, describe, expect, it } from 'vitest';
import { loadNamespaces } from '../../core/i18n/i18n';
import type { LinkTarget } from './link_rules';
import { markdownParseCount } from './markdown_parser';
import { MarkdownView } from './markdown_view';
import { StreamingMarkdown } from './streaming_markdown';

beforeAll(() => loadNamespaces(['chat']));

/** A small seeded generator, so a failing document can be reproduced from its seed. */
function random(seed: number) {
  let state = seed >>> 0 || 1;
  return () => {
    state ^= state << 13;
    state ^= state >>> 17;
    state ^= state << 5;
    return (state >>> 0) / 0x1_0000_0000;
  };
}

const BLOCKS = [
  'A paragraph with **bold**, *emphasis*, `code` and [a file](report.pdf).\n',
  '## Heading\n',
  '- one\n- two\n  - nested\n',
  '- loose one\n\n- loose two\n',
  '1. first\n2. second\n',
  '- [ ] open\n- [x] done\n',
  '```ts\nconst a = 1;\n\nconst b = 2;\n```\n',
  '~~~\n```\n\ninside tildes\n~~~\n',
  '    indented code\n\n    more\n',
  '| a | b |\n|---|:-:|\n| 1 | 2 |\n',
  '> quoted\n>\n> more quote\n',
  '[ref link][r]\n\n[r]: https://example.com/ref\n',
  '<b>raw html</b> and <!-- comment -->\n',
  'Line one  \nline two\n',
  '---\n',
  'www.example.org and ~~gone~~ and https://example.com.\n',
  '',
];

function documentFor(next: () => number): string {
  const count = 2 + Math.floor(next() * 7);
  let text = '';
  for (let index = 0; index < count; index++) {
    text += BLOCKS[Math.floor(next() * BLOCKS.length)]!;
    text += next() < 0.75 ? '\n' : '';
  }
  return next() < 0.5 ? text.trimEnd() : text;
}

function chunkEnds(length: number, next: () => number): number[] {
  const ends: number[] = [];
  for (let end = 0; end < length;) {
    end = Math.min(length, end + 1 + Math.floor(next() * (next() < 0.2 ? 60 : 9)));
    ends.push(end);
  }
  return ends;
}

const TARGETS: LinkTarget[] = [{ source: 'files', id: 'f1', name: 'report.pdf' }];

describe('streaming Markdown', () => {
  it.each(Array.from({ length: 40 }, (_, seed) => seed + 1))(
    'ends with the DOM of drawing the whole text at once (seed %i)',
    (seed) => {
      const next = random(seed);
      const text = documentFor(next);
      const view = render(<StreamingMarkdown content="" pending targets={TARGETS} />);
      for (const end of chunkEnds(text.length, next))
        view.rerender(<StreamingMarkdown content={text.slice(0, end)} pending targets={[...TARGETS]} />);
      view.rerender(<StreamingMarkdown content={text} pending={false} targets={TARGETS} />);
      const oneShot = render(<MarkdownView text={text} targets={TARGETS} />);
      expect(view.container.innerHTML).toBe(oneShot.container.innerHTML);
    },
  );

  it('parses each settled segment once, however many updates follow, and finishes with its last piece alone', () => {
    const paragraphs = Array.from({ length: 20 }, (_, index) => `Paragraph ${index} with *some* text.\n\n`);
    const text = `${paragraphs.join('')}- a closing list`;
    const view = render(<StreamingMarkdown content="" pending />);
    const before = markdownParseCount();
    for (let end = 1; end <= text.length; end += 7)
      view.rerender(<StreamingMarkdown content={text.slice(0, end)} pending targets={[]} />);
    view.rerender(<StreamingMarkdown content={text} pending targets={[]} />);
    expect(markdownParseCount() - before).toBe(paragraphs.length);
    expect(view.container.querySelectorAll('p')).toHaveLength(paragraphs.length);
    view.rerender(<StreamingMarkdown content={text} pending={false} targets={[]} />);
    expect(markdownParseCount() - before).toBe(paragraphs.length + 1);
    expect(view.container.innerHTML).toBe(render(<MarkdownView text={text} />).container.innerHTML);
  }, 20_000);

  it.each([
    ['separate paragraphs keep the drawn ones', 'First *one*.\n\nSecond one.\n\nThird', true],
    ['a loose list joined across a blank line is drawn anew', '- one\n\n- two\n\nafter', false],
    ['a reference defined below a link is drawn anew', '[see][r]\n\n[r]: https://example.com/r\n', false],
  ])('on finishing, %s', (_name, text, kept) => {
    const view = render(<StreamingMarkdown content="" pending />);
    for (let end = 1; end <= text.length; end++)
      view.rerender(<StreamingMarkdown content={text.slice(0, end)} pending />);
    const first = view.container.querySelector('.markdown > *');
    view.rerender(<StreamingMarkdown content={text} pending={false} />);
    const oneShot = render(<MarkdownView text={text} />);
    expect(view.container.innerHTML).toBe(oneShot.container.innerHTML);
    expect(view.container.querySelector('.markdown > *') === first).toBe(kept);
  });

  it.each([
    [15, ''],
    [16, ''],
    [16, 'a last *line*'],
    [17, ''],
    [32, 'a last *line*'],
    [33, ''],
  ])('%i settled paragraphs and the rest %j finish with every one drawn once and kept', (count, rest) => {
    const text = Array.from({ length: count }, (_, index) => `Paragraph ${index}.\n\n`).join('') + rest;
    const view = render(<StreamingMarkdown content="" pending />);
    for (let end = 1; end <= text.length; end += 5)
      view.rerender(<StreamingMarkdown content={text.slice(0, end)} pending />);
    view.rerender(<StreamingMarkdown content={text} pending />);
    const drawn = [...view.container.querySelectorAll('.markdown > p')];
    expect(drawn).toHaveLength(count);
    view.rerender(<StreamingMarkdown content={text} pending={false} />);
    expect(view.container.innerHTML).toBe(render(<MarkdownView text={text} />).container.innerHTML);
    expect([...view.container.querySelectorAll('.markdown > p')].slice(0, count)).toEqual(drawn);
  });

  it('shows a half paragraph as plain text under the settled one, with the caret', () => {
    const view = render(<StreamingMarkdown content={'**First** paragraph.\n\nHalf of *the*'} pending />);
    expect(view.container.querySelector('strong')?.textContent).toBe('First');
    const tail = view.container.querySelector('.md-stream-tail');
    expect(tail?.textContent).toBe('Half of *the*');
    expect(tail?.querySelector('[aria-label="Generating"]')).not.toBeNull();
  });

  it('keeps a half-streamed code block plain until its fence closes and a blank line follows', () => {
    const view = render(<StreamingMarkdown content={'```js\nlet a;\n\nlet b;\n'} pending />);
    expect(view.container.querySelector('pre')).toBeNull();
    act(() => view.rerender(<StreamingMarkdown content={'```js\nlet a;\n\nlet b;\n```\n\n'} pending />));
    expect(view.container.querySelector('pre')?.textContent).toBe('let a;\n\nlet b;');
  });

  it('starts over when a regenerated answer replaces the text', () => {
    const view = render(<StreamingMarkdown content={'Old *answer*.\n\nMore'} pending />);
    view.rerender(<StreamingMarkdown content="New" pending />);
    expect(view.container.querySelector('em')).toBeNull();
    expect(view.container.textContent).toBe('New');
  });
});
