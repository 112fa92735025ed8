// The one configured CommonMark parser with the GitHub extensions: tables and strikethrough are built in,
// autolinks come from linkify, task lists are recognised when list items are drawn. Raw HTML is never
// parsed as HTML (it stays text), and every link destination is accepted here because the link rules of
// the view decide what a link may do.
import MarkdownIt, { type Token } from 'markdown-it';

const parser = MarkdownIt({ html: false, linkify: true, typographer: false });
parser.validateLink = () => true;
// Addresses without a scheme are found too; the view keeps only those that begin with "www.".
parser.linkify.set({ fuzzyLink: true });

export type { Token };

let parseCount = 0;

/** How many texts were parsed since the page loaded; the streaming benchmark reads it per update. */
export function markdownParseCount(): number {
  return parseCount;
}

export function parseMarkdown(text: string): Token[] {
  parseCount += 1;
  return parser.parse(text, {});
}
