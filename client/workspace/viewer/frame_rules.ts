// Rules of the frames that show HTML: the policy element put into inline documents, the address of a ticket,
// and the height a body frame may take.
export const INLINE_POLICY =
  "default-src 'none'; style-src 'unsafe-inline'; img-src data: blob:; font-src data:; " +
  "script-src 'unsafe-inline'; connect-src 'none'; form-action 'none'";

const POLICY_ELEMENT = `<meta http-equiv="Content-Security-Policy" content="${INLINE_POLICY}">`;

/** A body frame grows with its content up to this height; past it the frame scrolls inside. */
export const BODY_FRAME_MAX_PX = 20_000;
const BODY_FRAME_SLACK_PX = 8;

export function bodyFrameHeight(contentHeight: number): number {
  return Math.min(Math.ceil(contentHeight) + BODY_FRAME_SLACK_PX, BODY_FRAME_MAX_PX);
}

/**
 * The document with the policy element as early as a parser meets it: right after an opening head tag; else in
 * a new head right after the opening html tag; else in a new head after a leading doctype, or at the start.
 */
export function withInlinePolicy(html: string): string {
  const head = /<head(?:\s[^>]*)?>/i.exec(html);
  if (head) return insertAt(html, head.index + head[0].length, POLICY_ELEMENT);
  const root = /<html(?:\s[^>]*)?>/i.exec(html);
  const newHead = `<head>${POLICY_ELEMENT}</head>`;
  if (root) return insertAt(html, root.index + root[0].length, newHead);
  const doctype = /^\s*<!doctype[^>]*>/i.exec(html);
  return insertAt(html, doctype ? doctype[0].length : 0, newHead);
}

function insertAt(text: string, index: number, inserted: string): string {
  return text.slice(0, index) + inserted + text.slice(index);
}

const SCHEME = /^[A-Za-z][A-Za-z0-9+.-]*:/;

/**
 * The address a document frame loads for a ticket: a relative address joined to the server (or, without one,
 * to the page's origin) with one "/"; an absolute one only when it is http or https. Any other scheme (a script
 * or data address) is refused, which the viewer treats as a failed ticket.
 */
export function resolveRawUrl(rawUrl: string, serverAddress: string, pageOrigin: string): string | null {
  if (SCHEME.test(rawUrl)) return /^https?:/i.test(rawUrl) ? rawUrl : null;
  const base = (serverAddress || pageOrigin).replace(/\/+$/, '');
  return `${base}/${rawUrl.replace(/^\/+/, '')}`;
}
