// An answer's text while it streams: the settled part as Markdown, segment by segment (each parsed once, when it
// settles), the rest as plain text whose newest pieces fade in, then a caret. An update that settles nothing
// draws the tail alone; the settled segments are not even compared. Once the answer is finished it shows exactly
// what drawing the whole text at once shows: the drawn segments stay when they parse as the whole text does (so
// the end of a long answer costs its last segment and one parse, not a second drawing), else the whole text is
// drawn anew.
import type { TFunction } from 'i18next';
import { memo, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { LinkTarget } from './link_rules';
import { parseMarkdownText, type Token } from './markdown_parser';
import { MarkdownTokens, MarkdownView, NO_TARGETS, sameTargets } from './markdown_view';
import { wholeTokensIfDifferent, type ParsedPiece } from './segment_tokens';
import { advanceStream, EMPTY_STREAM, settledEnd, streamTail, type StreamCutState } from './stream_cut';

export interface StreamingMarkdownProps {
  content: string;
  pending: boolean;
  targets?: readonly LinkTarget[];
}

interface Segment {
  key: number | 'whole';
  end: number;
  tokens: readonly Token[];
}

interface SettledSegment extends Segment, ParsedPiece {}

interface StreamState {
  cut: StreamCutState;
  /** One per cut, in order. */
  segments: readonly SettledSegment[];
}

const EMPTY_SEGMENTS: readonly SettledSegment[] = [];

function segmentOf(content: string, start: number, end: number): SettledSegment {
  const text = content.slice(start, end);
  return { key: start, end, text, ...parseMarkdownText(text) };
}

function advance(state: StreamState, content: string): StreamState {
  const cut = advanceStream(state.cut, content);
  if (cut.cuts === state.cut.cuts) return { cut, segments: state.segments };
  // An update adds at most one cut; any other change means the text started over (a regenerated answer).
  const kept = cut.cuts.length === state.cut.cuts.length + 1 ? state.segments : EMPTY_SEGMENTS;
  if (cut.cuts.length === kept.length) return { cut, segments: kept };
  const start = kept[kept.length - 1]?.end ?? 0;
  return { cut, segments: [...kept, segmentOf(content, start, settledEnd(cut))] };
}

const START: StreamState = { cut: EMPTY_STREAM, segments: EMPTY_SEGMENTS };

interface SegmentsProps {
  segments: readonly Segment[];
  targets: readonly LinkTarget[];
  t: TFunction<'chat'>;
}

const Segments = memo(
  function Segments({ segments, targets, t }: SegmentsProps) {
    return segments.map((segment) => (
      <MarkdownTokens key={segment.key} tokens={segment.tokens} targets={targets} t={t} />
    ));
  },
  (before, after) =>
    before.segments === after.segments && before.t === after.t && sameTargets(before.targets, after.targets),
);

function StreamTail({ state, t }: { state: StreamCutState; t: TFunction<'chat'> }) {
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

/** The finished answer's pieces: the settled segments and the unsettled rest, or the whole text when they differ. */
function finishedSegments({ cut, segments }: StreamState, content: string): readonly Segment[] {
  const settled = settledEnd(cut);
  const pieces =
    settled < content.length ? [...segments, segmentOf(content, settled, content.length)] : segments;
  // One piece is the whole text: nothing to compare.
  const whole = pieces.length > 1 ? wholeTokensIfDifferent(pieces, content) : null;
  return whole ? [{ key: 'whole', end: content.length, tokens: whole }] : pieces;
}

function StreamedText({ content, pending, targets = NO_TARGETS }: StreamingMarkdownProps) {
  const { t } = useTranslation('chat');
  const [state, setState] = useState<StreamState>(() => advance(START, content));
  let current = state;
  if (state.cut.text !== content) {
    current = advance(state, content);
    setState(current);
  }
  const finished = useMemo(
    () => (pending ? null : finishedSegments(current, content)),
    [pending, current, content],
  );
  return (
    <div className="markdown">
      <Segments segments={finished ?? current.segments} targets={targets} t={t} />
      {pending && <StreamTail state={current.cut} t={t} />}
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
