// Markdown text drawn with the client's styles, links resolved against the message's link targets.
import type { TFunction } from 'i18next';
import { memo, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { LinkTarget } from './link_rules';
import { parseMarkdown, type Token } from './markdown_parser';
import { renderMarkdownTokens } from './render_markdown';
import './markdown.css';

export const NO_TARGETS: readonly LinkTarget[] = [];

/** Link targets are rebuilt from the message on every update; equal lists must not cost a new drawing. */
export function sameTargets(a: readonly LinkTarget[], b: readonly LinkTarget[]): boolean {
  return (
    a === b ||
    (a.length === b.length &&
      a.every((target, index) => {
        const other = b[index]!;
        return (
          target.source === other.source &&
          target.id === other.id &&
          target.title === other.title &&
          target.name === other.name
        );
      }))
  );
}

interface MarkdownTokensProps {
  tokens: readonly Token[];
  targets: readonly LinkTarget[];
  t: TFunction<'chat'>;
}

/** The elements of parsed Markdown, without a frame; drawn again only when what they show can differ. */
export const MarkdownTokens = memo(
  function MarkdownTokens({ tokens, targets, t }: MarkdownTokensProps) {
    return <>{renderMarkdownTokens(tokens, targets, t)}</>;
  },
  (before, after) =>
    before.tokens === after.tokens && before.t === after.t && sameTargets(before.targets, after.targets),
);

export function MarkdownView({
  text,
  targets = NO_TARGETS,
}: {
  text: string;
  targets?: readonly LinkTarget[];
}) {
  const { t } = useTranslation('chat');
  const tokens = useMemo(() => parseMarkdown(text), [text]);
  return (
    <div className="markdown">
      <MarkdownTokens tokens={tokens} targets={targets} t={t} />
    </div>
  );
}
