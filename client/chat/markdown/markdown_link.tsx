// A link in rendered Markdown, drawn by the link rules: outside the app, to a document of the message, or
// inert text that leads nowhere. The texts come from the view that draws it: an answer can hold hundreds of
// links, and each asking for its own translations was a large part of drawing one.
import type { TFunction } from 'i18next';
import type { MouseEvent, ReactNode } from 'react';
import { isDesktopHost } from '../../core/host/bridge';
import { openDocument } from '../../core/documents/open_document';
import { viewerLink } from '../../core/documents/document_reference';
import { openExternal } from '../../core/open_external';
import { linkDestination, type LinkTarget } from './link_rules';

interface MarkdownLinkProps {
  href: string;
  targets: readonly LinkTarget[];
  t: TFunction<'chat'>;
  children: ReactNode;
}

export function MarkdownLink({ href, targets, t, children }: MarkdownLinkProps) {
  const destination = linkDestination(href, targets);
  if (destination.kind === 'external') {
    const onClick = (event: MouseEvent) => {
      if (!isDesktopHost()) return;
      event.preventDefault();
      openExternal(destination.href).catch(() => undefined);
    };
    return (
      <a
        className="md-link"
        href={destination.href}
        target="_blank"
        rel="noopener noreferrer"
        title={t('link.external', { href: destination.href })}
        onClick={onClick}
      >
        {children}
      </a>
    );
  }
  if (destination.kind === 'document') {
    const { target } = destination;
    const onClick = (event: MouseEvent) => {
      event.preventDefault();
      openDocument(target, t('link.documentTitle')).catch(() => undefined);
    };
    return (
      <a
        className="md-link"
        href={viewerLink(target)}
        title={t('link.open', { name: target.title || target.name })}
        onClick={onClick}
      >
        {children}
      </a>
    );
  }
  return (
    <span className="md-link-inert" title={t('link.unresolved', { href: destination.href })}>
      {children}
    </span>
  );
}
