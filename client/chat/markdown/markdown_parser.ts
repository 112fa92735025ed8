// The one configured CommonMark parser with the GitHub extensions: tables and strikethrough are built in,
// autolinks come from linkify, task lists are recognised when list items are drawn. Raw HTML is never
// parsed as HTML (it stays text), and every link destination is accepted here because the link rules of
// the view decide what a link may do.
import MarkdownIt, { type Env, type Token } from 'markdown-it';

const parser = MarkdownIt({ html: false, linkify: true, typographer: false });
parser.validateLink = () => true;
// Addresses without a scheme are found too; the view keeps only those that begin with "www.".
parser.linkify.set({ fuzzyLink: true });

/**
 * Linkify also finds bare domain names; only addresses with a scheme, "www." or an e-mail address are autolinks
 * in the GitHub dialect, so the view draws the others as the text they are.
 */
export const AUTOLINK_TEXT = /^(?:[a-z][a-z0-9+.-]*:\/\/|www\.|mailto:)|@/i;
// Searching every paragraph for addresses is most of the parse; a text without any of these marks can hold no
// autolink the view keeps (a found bare domain would be drawn as plain text anyway), so it is not searched.
const AUTOLINK_MARK = /:\/\/|www\.|mailto:|@/i;
const searchLinks = parser.linkify.test.bind(parser.linkify);
parser.linkify.test = (text: string) => AUTOLINK_MARK.test(text) && searchLinks(text);

export type { Token };

let parseCount = 0;

/** How many texts were parsed since the page loaded; the streaming benchmark reads it per update. */
export function markdownParseCount(): number {
  return parseCount;
}

export interface ParsedMarkdown {
  tokens: readonly Token[];
  /** Whether the text defines link references, which can change links anywhere in a longer text. */
  definesReferences: boolean;
}

export function parseMarkdownText(text: string): ParsedMarkdown {
  parseCount += 1;
  const env: Env = {};
  const tokens = parser.parse(text, env);
  return { tokens, definesReferences: env.references !== undefined };
}

export function parseMarkdown(text: string): readonly Token[] {
  return parseMarkdownText(text).tokens;
}
