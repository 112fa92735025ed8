// Whether an answer drawn segment by segment while it streamed already shows what drawing the whole text at once
// would: then the finished answer keeps its drawn segments instead of being built again from nothing.
import { parseMarkdown, type ParsedMarkdown, type Token } from './markdown_parser';

/** A piece of a text, cut after a blank line outside code fences, and its tokens. */
export interface ParsedPiece extends ParsedMarkdown {
  text: string;
}

function sameToken(a: Token, b: Token): boolean {
  return (
    a.type === b.type &&
    a.tag === b.tag &&
    a.nesting === b.nesting &&
    a.level === b.level &&
    a.content === b.content &&
    a.markup === b.markup &&
    a.info === b.info &&
    a.hidden === b.hidden &&
    JSON.stringify(a.attrs) === JSON.stringify(b.attrs) &&
    sameTokens(a.children ?? [], b.children ?? [])
  );
}

function sameTokens(a: readonly Token[], b: readonly Token[]): boolean {
  return a.length === b.length && a.every((token, index) => sameToken(token, b[index]!));
}

/** Whether the pieces' tokens, one after another, are the whole text's tokens (line positions aside). */
export function piecesParseAsWhole(pieces: readonly ParsedPiece[], whole: readonly Token[]): boolean {
  return sameTokens(
    pieces.flatMap((piece) => piece.tokens),
    whole,
  );
}

// Across a blank line only a list (as a loose list or an item's further paragraphs) and an indented code block
// can go on; everything else a blank line ends. Fences never hold a cut.
const OPEN_ENDED = new Set(['bullet_list_close', 'ordered_list_close', 'code_block']);
const MAY_CONTINUE = /^(?:[ \t]|[-+*](?:[ \t\r]|$)|\d{1,9}[.)](?:[ \t\r]|$))/;
const LEADING_BLANK_LINES = /^(?:[ \t\r]*\n)+/;

/**
 * True when no piece can change how another parses: none defines a link reference (which links above it may
 * use), and none begins with a line that could carry on an open-ended block of the piece before it. Cheap,
 * and never true when the pieces parse differently from the whole text; false leaves the question open.
 */
export function piecesSurelyApart(pieces: readonly ParsedPiece[]): boolean {
  let before: Token | undefined;
  for (const piece of pieces) {
    if (piece.definesReferences) return false;
    const first = piece.text.replace(LEADING_BLANK_LINES, '');
    if (before && OPEN_ENDED.has(before.type) && MAY_CONTINUE.test(first)) return false;
    before = piece.tokens[piece.tokens.length - 1] ?? before;
  }
  return true;
}

/**
 * The tokens of the whole text when they differ from those of its pieces one after another (line positions
 * aside), else null. A blank line can still join pieces (a loose list) and a reference definition can change
 * links above it, so unless the pieces are surely apart the whole text is parsed and compared.
 */
export function wholeTokensIfDifferent(
  pieces: readonly ParsedPiece[],
  text: string,
): readonly Token[] | null {
  if (piecesSurelyApart(pieces)) return null;
  const whole = parseMarkdown(text);
  return piecesParseAsWhole(pieces, whole) ? null : whole;
}
