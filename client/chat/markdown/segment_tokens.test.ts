import { describe, expect, it } from 'vitest';
import { parseMarkdown, parseMarkdownText } from './markdown_parser';
import { piecesParseAsWhole, piecesSurelyApart, type ParsedPiece } from './segment_tokens';
import { advanceStream, EMPTY_STREAM } from './stream_cut';

/** The text cut where streaming it line by line settles segments, each piece parsed alone. */
function piecesOf(text: string): ParsedPiece[] {
  let state = EMPTY_STREAM;
  for (let end = text.indexOf('\n'); end >= 0; end = text.indexOf('\n', end + 1))
    state = advanceStream(state, text.slice(0, end + 1));
  const ends = [...state.cuts, text.length].filter((end, index, all) => end > (all[index - 1] ?? 0));
  return ends.map((end, index) => {
    const piece = text.slice(ends[index - 1] ?? 0, end);
    return { text: piece, ...parseMarkdownText(piece) };
  });
}

const ANSWER =
  '## Plan\n\nSome **bold** text and www.example.org.\n\n- one\n- two\n\n```ts\nlet a;\n\nlet b;\n```\n\n' +
  '| a | b |\n|---|--:|\n| 1 | 2 |\n\n> quoted\n\n1. first\n2. second\n\nAfter the list.\n';

describe('pieces of a finished answer', () => {
  it.each([
    ['headings, paragraphs, lists, fences, tables and quotes', ANSWER, true, true],
    ['a paragraph after a list', '- a\n- b\n\nplain text\n', true, true],
    ['a list after a paragraph', 'text\n\n- a\n', true, true],
    ['a heading after indented code', '    code\n\n# Title\n', true, true],
    ['a loose list', '- a\n\n- b\n', false, false],
    ['a loose list over several blank lines', '- a\n\n\n\n- b\n', false, false],
    ['a loose list with Windows line ends', '- a\r\n\r\n- b\r\n', false, false],
    ['an ordered list resumed', '1. a\n\n2. b\n', false, false],
    ["an item's second paragraph", '- a\n\n  more of a\n', false, false],
    ["an item's paragraph indented by a tab", '- a\n\n\tmore of a\n', false, false],
    ['indented code across a blank line', '    one\n\n    two\n', false, false],
    ['a code fence inside a list item', '- a\n\n    ```\n    x\n\n    y\n    ```\n', false, false],
    ['a reference defined below its use', '[see][r]\n\n[r]: https://example.com/r\n', false, false],
    ['a reference defined above its use', '[r]: https://example.com/r\n\n[see][r]\n', false, false],
    // Kept on the careful side: these would parse alike, but cannot be told apart cheaply.
    ['a list of another marker after a list', '- a\n\n* b\n', false, true],
    ['a reference used nowhere else', 'text\n\n[r]: https://example.com/r\n', false, true],
  ])('%s', (_name, text, surelyApart, parsesAsWhole) => {
    const pieces = piecesOf(text);
    expect(pieces.length).toBeGreaterThan(1);
    expect(piecesParseAsWhole(pieces, parseMarkdown(text))).toBe(parsesAsWhole);
    expect(piecesSurelyApart(pieces)).toBe(surelyApart);
  });
});
