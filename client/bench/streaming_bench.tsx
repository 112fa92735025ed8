// Benchmark page: a long answer streams into the real streaming renderer, one update per event of the
// stand-in's paced event stream, and every update is committed synchronously so its cost can be timed. The
// same text drawn whole at the same points is the baseline.
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { initCatalogues } from '../core/i18n/i18n';
import { markdownParseCount } from '../chat/markdown/markdown_parser';
import { MarkdownView } from '../chat/markdown/markdown_view';
import { StreamingMarkdown } from '../chat/markdown/streaming_markdown';
import '../shell/theme/tokens.css';

interface UpdateSample {
  length: number;
  ms: number;
  parses: number;
}

export interface StreamRun {
  updates: UpdateSample[];
  finalMs: number;
  wallMs: number;
  longFrames: number[];
}

initCatalogues();
const streamRoot = createRoot(document.getElementById('stream')!);
const baselineRoot = createRoot(document.getElementById('baseline')!);

function timed(work: () => void): number {
  const start = performance.now();
  work();
  return performance.now() - start;
}

/** Streams `text` in `events` equal deltas, one per event of the stand-in's stream `interval_ms` apart. */
async function stream(text: string, events: number, intervalMs: number): Promise<StreamRun> {
  flushSync(() => streamRoot.render(<StreamingMarkdown content="" pending />));
  const longFrames: number[] = [];
  const observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) longFrames.push(entry.duration);
  });
  observer.observe({ type: 'long-animation-frame' });
  const updates: UpdateSample[] = [];
  const started = performance.now();
  let received = 0;
  const onEvent = () => {
    received += 1;
    const content = text.slice(0, Math.round((text.length * received) / events));
    const parsesBefore = markdownParseCount();
    const ms = timed(() =>
      flushSync(() => streamRoot.render(<StreamingMarkdown content={content} pending />)),
    );
    updates.push({ length: content.length, ms, parses: markdownParseCount() - parsesBefore });
  };
  // The stand-in's paced stream sends "tick" events, which the product's reader drops as unknown; each
  // complete event block here stands for one text delta.
  const response = await fetch(`/api/v1/_test/slow-stream?events=${events}&interval_ms=${intervalMs}`);
  const reader = response.body!.pipeThrough(new TextDecoderStream()).getReader();
  let pending = '';
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    pending += value;
    const blocks = pending.split('\n\n');
    pending = blocks.pop() ?? '';
    for (const block of blocks) if (block.startsWith('event:')) onEvent();
  }
  const finalMs = timed(() =>
    flushSync(() => streamRoot.render(<StreamingMarkdown content={text} pending={false} />)),
  );
  const wallMs = performance.now() - started;
  await new Promise((resolve) => setTimeout(resolve, 200));
  observer.disconnect();
  return { updates, finalMs, wallMs, longFrames };
}

/** Drawing the whole text at once at the given lengths: what every update would cost without the cut. */
function wholeRender(text: string, lengths: number[]): number[] {
  return lengths.map((length) => {
    const ms = timed(() =>
      flushSync(() => baselineRoot.render(<MarkdownView key={length} text={text.slice(0, length)} />)),
    );
    flushSync(() => baselineRoot.render(null));
    return ms;
  });
}

function sameDom(text: string): boolean {
  flushSync(() => baselineRoot.render(<MarkdownView text={text} />));
  const equal =
    document.getElementById('baseline')!.innerHTML === document.getElementById('stream')!.innerHTML;
  flushSync(() => baselineRoot.render(null));
  return equal;
}

declare global {
  interface Window {
    streamingBench: { stream: typeof stream; wholeRender: typeof wholeRender; sameDom: typeof sameDom };
  }
}

window.streamingBench = { stream, wholeRender, sameDom };
