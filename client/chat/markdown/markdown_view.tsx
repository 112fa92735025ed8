// Markdown text drawn with the client's styles, links resolved against the message's link targets.
import { memo, useMemo } from 'react';
import type { LinkTarget } from './link_rules';
import { parseMarkdown } from './markdown_parser';
import { renderMarkdownTokens } from './render_markdown';
import './markdown.css';

const NO_TARGETS: readonly LinkTarget[] = [];

interface MarkdownProps {
  text: string;
  targets?: readonly LinkTarget[];
}

/** Link targets are rebuilt from the message on every update; equal lists must not cost a new parse. */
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

/** The elements of one Markdown text, without a frame; parsed again only when the text changes. */
export const MarkdownBlocks = memo(
  function MarkdownBlocks({ text, targets = NO_TARGETS }: MarkdownProps) {
    const tokens = useMemo(() => parseMarkdown(text), [text]);
    return <>{renderMarkdownTokens(tokens, targets)}</>;
  },
  (before, after) =>
    before.text === after.text && sameTargets(before.targets ?? NO_TARGETS, after.targets ?? NO_TARGETS),
);

export function MarkdownView({ text, targets }: MarkdownProps) {
  return (
    <div className="markdown">
      <MarkdownBlocks text={text} targets={targets} />
    </div>
  );
}
