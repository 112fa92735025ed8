// The public entry of the Markdown view, shared with the skill pages and the document viewer. The parser
// and its drawing code load on first use, so the way from sign-in to an empty chat never carries them; until
// they arrive the text stands as plain text.
import { lazy, Suspense } from 'react';
import type { LinkTarget } from './link_rules';
import type { StreamingMarkdownProps } from './streaming_markdown';

export type { LinkTarget };

const LoadedMarkdownView = lazy(() =>
  import('./markdown_view').then((module) => ({ default: module.MarkdownView })),
);
const LoadedStreamingMarkdown = lazy(() =>
  import('./streaming_markdown').then((module) => ({ default: module.StreamingMarkdown })),
);

function PlainText({ text }: { text: string }) {
  return <div style={{ whiteSpace: 'pre-wrap' }}>{text}</div>;
}

export function MarkdownView(props: { text: string; targets?: readonly LinkTarget[] }) {
  return (
    <Suspense fallback={<PlainText text={props.text} />}>
      <LoadedMarkdownView {...props} />
    </Suspense>
  );
}

export function StreamingMarkdown(props: StreamingMarkdownProps) {
  return (
    <Suspense fallback={<PlainText text={props.content} />}>
      <LoadedStreamingMarkdown {...props} />
    </Suspense>
  );
}
