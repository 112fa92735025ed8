// An answer's text while it streams: the settled part as Markdown, segment by segment (each parsed once),
// the rest as plain text whose newest pieces fade in, then a caret. Once the answer is finished it shows exactly
// what drawing the whole text at once shows: the drawn segments stay when they parse as the whole text does (so
// the end of a long answer costs its last segment, not the whole answer again), else the text is drawn anew.
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { LinkTarget } from './link_rules';
import { MarkdownBlocks, MarkdownView } from './markdown_view';
import { piecesParseAsWhole } from './segment_tokens';
import { advanceStream, EMPTY_STREAM, settledEnd, streamTail, type StreamCutState } from './stream_cut';

export interface StreamingMarkdownProps {
  content: string;
  pending: boolean;
  targets?: readonly LinkTarget[];
}

function StreamTail({ state }: { state: StreamCutState }) {
  const { t } = useTranslation('chat');
  const { head, pieces } = streamTail(state);
  return (
    <div className="md-stream-tail">
      {head}
      {pieces.map((piece) => (
        <span key={piece.key} className="md-fade-in">
          {piece.text}
        </span>
      ))}
      <span className="md-caret" role="img" aria-label={t('thread.generating')} />
    </div>
  );
}

function StreamedText({ content, pending, targets }: StreamingMarkdownProps) {
  const [state, setState] = useState<StreamCutState>(() => advanceStream(EMPTY_STREAM, content));
  let current = state;
  if (state.text !== content) {
    current = advanceStream(state, content);
    setState(current);
  }
  // Finished: the unsettled rest becomes the last segment, if the segments still parse as the whole text does.
  const finalEnds = useMemo(() => {
    if (pending) return null;
    const { cuts } = current;
    const ends = settledEnd(current) < content.length ? [...cuts, content.length] : cuts;
    // One piece is the whole text: nothing to compare.
    return ends.length <= 1 || piecesParseAsWhole(content, ends) ? ends : null;
  }, [pending, content, current]);
  const ends = finalEnds ?? current.cuts;
  const drawnAnew = !pending && finalEnds === null;
  return (
    <div className="markdown">
      {drawnAnew ? (
        <MarkdownBlocks key="whole" text={content} targets={targets} />
      ) : (
        ends.map((end, index) => {
          const start = ends[index - 1] ?? 0;
          return <MarkdownBlocks key={start} text={content.slice(start, end)} targets={targets} />;
        })
      )}
      {pending && <StreamTail state={current} />}
    </div>
  );
}

export function StreamingMarkdown({ content, pending, targets }: StreamingMarkdownProps) {
  // A stored answer is drawn whole from the start; only one seen streaming keeps its segments.
  const [streamed, setStreamed] = useState(pending);
  if (pending && !streamed) setStreamed(true);
  return streamed ? (
    <StreamedText content={content} pending={pending} targets={targets} />
  ) : (
    <MarkdownView text={content} targets={targets} />
  );
}
