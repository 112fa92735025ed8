// Where a streaming answer may be cut into settled Markdown and a still-growing tail. Only lines completed
// since the last update are scanned, so each update costs the length of the new text, not of the answer.
// A blank line outside a code fence settles everything before it; the text before each cut is kept as its
// own segment and parsed once.

/** The characters one update added; the newest ones fade in. */
export interface StreamChunk {
  index: number;
  start: number;
  end: number;
}

interface Fence {
  marker: '`' | '~';
  length: number;
}

export interface StreamCutState {
  /** The text seen last. */
  text: string;
  /** The newest chunks, oldest first. */
  chunks: readonly StreamChunk[];
  nextIndex: number;
  /**
   * The ends of the settled segments, ascending; the last one is the end of the settled text (0 when none).
   * One update adds at most one segment, ending at its last cut, so an update parses at most once.
   */
  cuts: readonly number[];
  /** Where the first line not yet scanned starts. */
  scanFrom: number;
  /** The code fence the scan is inside, if any. */
  fence: Fence | null;
}

export const KEPT_CHUNKS = 8;

export const EMPTY_STREAM: StreamCutState = {
  text: '',
  chunks: [],
  nextIndex: 0,
  cuts: [],
  scanFrom: 0,
  fence: null,
};

const FENCE_LINE = /^ {0,3}(`{3,}|~{3,})(.*)$/;
const BLANK_LINE = /^[ \t\r]*$/;

export function settledEnd(state: StreamCutState): number {
  return state.cuts[state.cuts.length - 1] ?? 0;
}

/** The fence after this line: fences open with three or more backticks or tildes and close with at least as many of the same. */
function fenceAfter(line: string, fence: Fence | null): Fence | null {
  const match = FENCE_LINE.exec(line);
  if (!match) return fence;
  const run = match[1]!;
  const rest = match[2]!;
  const marker = run[0] as '`' | '~';
  if (fence) {
    const closes = marker === fence.marker && run.length >= fence.length && BLANK_LINE.test(rest);
    return closes ? null : fence;
  }
  // A backtick fence's info text may not hold a backtick; such a line is inline code, not a fence.
  if (marker === '`' && rest.includes('`')) return null;
  return { marker, length: run.length };
}

export function advanceStream(state: StreamCutState, content: string): StreamCutState {
  const base = content.startsWith(state.text) ? state : EMPTY_STREAM;
  if (content.length === base.text.length) return base;
  const chunk: StreamChunk = { index: base.nextIndex, start: base.text.length, end: content.length };
  let { fence, scanFrom } = base;
  let cut: number | undefined;
  const lastBreak = content.lastIndexOf('\n');
  while (scanFrom <= lastBreak) {
    const lineEnd = content.indexOf('\n', scanFrom);
    const line = content.slice(scanFrom, lineEnd);
    const wasInFence = fence !== null;
    fence = fenceAfter(line, fence);
    if (!wasInFence && fence === null && scanFrom > 0 && BLANK_LINE.test(line)) {
      cut = lineEnd + 1;
    }
    scanFrom = lineEnd + 1;
  }
  return {
    text: content,
    chunks: [...base.chunks, chunk].slice(-KEPT_CHUNKS),
    nextIndex: base.nextIndex + 1,
    cuts: cut === undefined ? base.cuts : [...base.cuts, cut],
    scanFrom,
    fence,
  };
}

export interface StreamTail {
  /** Plain text between the settled Markdown and the newest pieces. */
  head: string;
  /** The newest pieces, each fading in under its own key. */
  pieces: { key: number; text: string }[];
}

/** The unsettled text: before the second-to-last kept chunk as one run, then each newer chunk apart. */
export function streamTail(state: StreamCutState): StreamTail {
  const cut = settledEnd(state);
  const { chunks, text } = state;
  const pivotChunk = chunks[chunks.length - 2] ?? chunks[0];
  const pivot = Math.max(cut, pivotChunk?.start ?? text.length);
  return {
    head: text.slice(cut, pivot),
    pieces: chunks
      .filter((chunk) => chunk.end > pivot)
      .map((chunk) => ({ key: chunk.index, text: text.slice(Math.max(chunk.start, pivot), chunk.end) })),
  };
}
