// Whether an answer drawn segment by segment while it streamed already shows what drawing the whole text at once
// would: then the finished answer keeps its drawn segments instead of being built again from nothing.
import { parseMarkdown, type Token } from './markdown_parser';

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

/**
 * True when parsing the pieces of `text` between consecutive `ends` gives the tokens of parsing it whole (line
 * positions aside). Blank lines can still join pieces (a loose list) and a reference definition can change links
 * above it, so this is checked rather than assumed.
 */
export function piecesParseAsWhole(text: string, ends: readonly number[]): boolean {
  const pieces = ends.map((end, index) => parseMarkdown(text.slice(ends[index - 1] ?? 0, end)));
  return sameTokens(pieces.flat(), parseMarkdown(text));
}
