// An answer's text while it streams: the settled part as Markdown, segment by segment (each parsed once, when it
// settles), the rest as plain text whose newest pieces fade in, then a caret. An update that settles nothing
// draws the tail alone; the settled segments are not even compared. Once the answer is finished it shows exactly
// what drawing the whole text at once shows: the drawn segments stay when they parse as the whole text does (so
// the end of a long answer costs its last segment and one parse, not a second drawing), else the whole text is
// drawn anew.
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
  /** One per cut, in order, in runs of at most `RUN_LENGTH`. */
  runs: readonly (readonly SettledSegment[])[];
}

// Drawing a newly settled segment must not cost a look at every segment settled before it: only the newest run
// is drawn again, and the runs before it are compared by identity alone.
const RUN_LENGTH = 16;

const NO_RUNS: readonly (readonly SettledSegment[])[] = [];

function appended<T>(runs: readonly (readonly T[])[], item: T): readonly (readonly T[])[] {
  const last = runs[runs.length - 1];
  if (last && last.length < RUN_LENGTH) return [...runs.slice(0, -1), [...last, item]];
  return [...runs, [item]];
}

function segmentOf(content: string, start: number, end: number): SettledSegment {
  const text = content.slice(start, end);
  return { key: start, end, text, ...parseMarkdownText(text) };
}

function segmentCount(runs: readonly (readonly unknown[])[]): number {
  return runs.length === 0 ? 0 : (runs.length - 1) * RUN_LENGTH + runs[runs.length - 1]!.length;
}

function lastEnd(runs: readonly (readonly SettledSegment[])[]): number {
  return runs[runs.length - 1]?.at(-1)?.end ?? 0;
}

function advance(state: StreamState, content: string): StreamState {
  const cut = advanceStream(state.cut, content);
  if (cut.cuts === state.cut.cuts) return { cut, runs: state.runs };
  // An update adds at most one cut; any other change means the text started over (a regenerated answer).
  const kept = cut.cuts.length === state.cut.cuts.length + 1 ? state.runs : NO_RUNS;
  if (cut.cuts.length === segmentCount(kept)) return { cut, runs: kept };
  return { cut, runs: appended(kept, segmentOf(content, lastEnd(kept), settledEnd(cut))) };
}

const START: StreamState = { cut: EMPTY_STREAM, runs: NO_RUNS };

interface RunProps {
  segments: readonly Segment[];
  targets: readonly LinkTarget[];
}

const sameRun = (before: RunProps, after: RunProps) =>
  before.segments === after.segments && sameTargets(before.targets, after.targets);

const Run = memo(function Run({ segments, targets }: RunProps) {
  const { t } = useTranslation('chat');
  return segments.map((segment) => (
    <MarkdownTokens key={segment.key} tokens={segment.tokens} targets={targets} t={t} />
  ));
}, sameRun);

interface RunsProps {
  runs: readonly (readonly Segment[])[];
  targets: readonly LinkTarget[];
}

const Runs = memo(
  function Runs({ runs, targets }: RunsProps) {
    return runs.map((run) => <Run key={run[0]!.key} segments={run} targets={targets} />);
  },
  (before, after) => before.runs === after.runs && sameTargets(before.targets, after.targets),
);

/** Its label is the only text the tail needs translated, so a tail update never asks for translations. */
const Caret = memo(function Caret() {
  const { t } = useTranslation('chat');
  return <span className="md-caret" role="img" aria-label={t('thread.generating')} />;
});

function StreamTail({ state }: { state: StreamCutState }) {
  const { head, pieces } = streamTail(state);
  return (
    <div className="md-stream-tail">
      {head}
      {pieces.map((piece) => (
        <span key={piece.key} className="md-fade-in">
          {piece.text}
        </span>
      ))}
      <Caret />
    </div>
  );
}

/** The finished answer's pieces: the settled segments and the unsettled rest, or the whole text when they differ. */
function finishedRuns({ cut, runs }: StreamState, content: string): readonly (readonly Segment[])[] {
  const settled = settledEnd(cut);
  const withRest =
    settled < content.length ? appended(runs, segmentOf(content, settled, content.length)) : runs;
  const pieces = withRest.flat();
  // One piece is the whole text: nothing to compare.
  const whole = pieces.length > 1 ? wholeTokensIfDifferent(pieces, content) : null;
  return whole ? [[{ key: 'whole', end: content.length, tokens: whole }]] : withRest;
}

function StreamedText({ content, pending, targets = NO_TARGETS }: StreamingMarkdownProps) {
  // Kept light: moving to the next state draws this body twice.
  const [state, setState] = useState<StreamState>(() => advance(START, content));
  let current = state;
  if (state.cut.text !== content) {
    current = advance(state, content);
    setState(current);
  }
  const finished = useMemo(
    () => (pending ? null : finishedRuns(current, content)),
    [pending, current, content],
  );
  return (
    <div className="markdown">
      <Runs runs={finished ?? current.runs} targets={targets} />
      {pending && <StreamTail state={current.cut} />}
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
