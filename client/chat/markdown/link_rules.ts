// Where a link inside a message may lead: outside the app (http, https, mailto only), to a document the
// message itself names (its link targets), or nowhere. Model text is untrusted, so every other address is
// shown as inert text.
import type { DocumentReference } from '../../core/documents/document_reference';

/** A document a link in the message may point to, with the name a relative link may use. */
export interface LinkTarget extends DocumentReference {
  name: string;
}

export type LinkDestination =
  | { kind: 'external'; href: string }
  | { kind: 'document'; target: LinkTarget }
  | { kind: 'inert'; href: string };

const EXTERNAL = /^(https?|mailto):/i;
const SCHEME = /^[a-z][a-z0-9+.-]*:/i;

function decodePercent(text: string): string {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

function lastSegment(path: string): string {
  const parts = path.split('/').filter((part) => part !== '');
  return parts[parts.length - 1] ?? '';
}

/** The address without scheme, query and fragment, percent-decoded. */
function bareAddress(href: string): string {
  const withoutScheme = href.replace(SCHEME, '');
  const end = withoutScheme.search(/[?#]/);
  return decodePercent(end === -1 ? withoutScheme : withoutScheme.slice(0, end));
}

export function resolveLinkTarget(href: string, targets: readonly LinkTarget[]): LinkTarget | undefined {
  const path = bareAddress(href);
  const segment = lastSegment(path);
  const byId = targets.find(({ id }) => id === href || id === path || (segment !== '' && id === segment));
  if (byId || segment === '') return byId;
  const wanted = segment.toLowerCase();
  return (
    targets.find(({ name }) => name.toLowerCase() === wanted) ??
    targets.find(({ name }) => lastSegment(name.replace(/\\/g, '/')).toLowerCase() === wanted)
  );
}

export function linkDestination(address: string, targets: readonly LinkTarget[]): LinkDestination {
  const href = address.trim();
  if (EXTERNAL.test(href)) return { kind: 'external', href };
  const target = resolveLinkTarget(href, targets);
  return target ? { kind: 'document', target } : { kind: 'inert', href };
}
