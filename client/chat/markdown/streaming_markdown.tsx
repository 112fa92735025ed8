// An answer's text while it streams: the settled part as Markdown, segment by segment (each parsed once),
// the rest as plain text whose newest pieces fade in, then a caret. Once the answer is finished the whole
// text is drawn at once, exactly as a stored answer is.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { LinkTarget } from './link_rules';
import { MarkdownBlocks, MarkdownView } from './markdown_view';
import { advanceStream, EMPTY_STREAM, streamTail, type StreamCutState } from './stream_cut';

export interface StreamingMarkdownProps {
  content: string;
  pending: boolean;
  targets?: readonly LinkTarget[];
}

function StreamingText({ content, targets }: Omit<StreamingMarkdownProps, 'pending'>) {
  const { t } = useTranslation('chat');
  const [state, setState] = useState<StreamCutState>(() => advanceStream(EMPTY_STREAM, content));
  let current = state;
  if (state.text !== content) {
    current = advanceStream(state, content);
    setState(current);
  }
  const { head, pieces } = streamTail(current);
  const segments = current.cuts.map((end, index) => [current.cuts[index - 1] ?? 0, end] as const);
  return (
    <div className="markdown">
      {segments.map(([start, end]) => (
        <MarkdownBlocks key={start} text={content.slice(start, end)} targets={targets} />
      ))}
      <div className="md-stream-tail">
        {head}
        {pieces.map((piece) => (
          <span key={piece.key} className="md-fade-in">
            {piece.text}
          </span>
        ))}
        <span className="md-caret" role="img" aria-label={t('thread.generating')} />
      </div>
    </div>
  );
}

export function StreamingMarkdown({ content, pending, targets }: StreamingMarkdownProps) {
  return pending ? (
    <StreamingText content={content} targets={targets} />
  ) : (
    <MarkdownView text={content} targets={targets} />
  );
}
