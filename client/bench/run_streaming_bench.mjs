// Streaming benchmark runner: builds the benchmark page, serves it from the release stand-in (whose paced
// event stream drives the updates at 100 events per second), and measures in headless Chromium at 4x CPU
// throttle. Prints the figures beside their baselines from the same run; fails only on counts that do not
// drift (parses per update, the final DOM), never on a timing.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from '@playwright/test';
import { serveBenchPage } from './bench_page.mjs';

const EVENT_INTERVAL_MS = 10;
const CPU_THROTTLE = 4;
const BLOCK_BUDGET_MS = 50;

function answerText(bytes) {
  const blocks = [
    (n) =>
      `## Section ${n}\n\nA paragraph with **bold**, *emphasis*, \`inline code\`, a [link](https://example.com/${n}) and ~~struck~~ words that run on like prose does in a long answer.\n\n`,
    (n) => `- item ${n}\n- item with *stress*\n  - nested ${n}\n- [ ] open task\n- [x] done task\n\n`,
    (n) => '```ts\nfunction double' + n + '(x: number): number {\n  return x * 2;\n}\n```\n\n',
    (n) =>
      `| metric | value | change |\n|---|--:|:-:|\n| rows ${n} | ${n * 7} | +${n}% |\n| cost | 12.5 | -3% |\n\n`,
    (n) => `> A quoted remark ${n} with https://example.org/${n}.\n\n1. first\n2. second\n\n`,
  ];
  let text = '';
  for (let index = 0; text.length < bytes; index++) text += blocks[index % blocks.length](index);
  return text.slice(0, bytes);
}

const DOCUMENTS = [
  { name: '20 KiB answer', text: answerText(20 * 1024), events: 200 },
  { name: '200,000-character line', text: 'word '.repeat(40_000), events: 100 },
  {
    name: '2,000-row table',
    text:
      '| id | name | score |\n|---|---|--:|\n' +
      Array.from({ length: 2000 }, (_, i) => `| ${i} | **row ${i}** | ${i % 97} |`).join('\n') +
      '\n',
    events: 100,
  },
  {
    name: 'lists nested 200 deep',
    text: Array.from({ length: 200 }, (_, i) => '  '.repeat(i) + `- level ${i}`).join('\n') + '\n',
    events: 100,
  },
];

const mean = (values) => values.reduce((sum, value) => sum + value, 0) / Math.max(values.length, 1);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? 0;
const ms = (value) => `${value.toFixed(2)} ms`;

const work = mkdtempSync(join(tmpdir(), 'veyrak-streaming-bench-'));
const { child, page: pageAddress } = await serveBenchPage('streaming_bench', work);

let failed = false;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  page.on('pageerror', (error) => {
    console.error(`page error: ${error.message}`);
    failed = true;
  });
  await page.goto(pageAddress);
  await page.waitForFunction(() => window.streamingBench !== undefined);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_THROTTLE });
  console.log(
    `headless Chromium, CPU throttled ${CPU_THROTTLE}x, stand-in stream at ${1000 / EVENT_INTERVAL_MS} events/s`,
  );

  for (const document of DOCUMENTS) {
    const run = await page.evaluate(
      ({ text, events, interval }) => window.streamingBench.stream(text, events, interval),
      { text: document.text, events: document.events, interval: EVENT_INTERVAL_MS },
    );
    const updates = run.updates;
    const window10 = Math.max(5, Math.floor(updates.length / 10));
    const head = updates.slice(2, 2 + window10);
    const tail = updates.slice(-window10);
    const lengths = [head[head.length - 1].length, tail[tail.length - 1].length];
    const wholeRuns = await page.evaluate(
      ({ text, lengths }) => [0, 1, 2].map(() => window.streamingBench.wholeRender(text, lengths)),
      { text: document.text, lengths },
    );
    const wholeHead = median(wholeRuns.map((run) => run[0]));
    const wholeTail = median(wholeRuns.map((run) => run[1]));
    const equal = await page.evaluate((text) => window.streamingBench.sameDom(text), document.text);
    const maxParses = Math.max(...updates.map((update) => update.parses));
    const updateMs = updates.map((update) => update.ms);
    const headMs = mean(head.map((update) => update.ms));
    const tailMs = mean(tail.map((update) => update.ms));
    const cpuShare = (100 * updateMs.reduce((sum, value) => sum + value, 0)) / run.wallMs;
    const longFrames = run.longFrames.filter((duration) => duration > BLOCK_BUDGET_MS);
    console.log(`\n${document.name} (${document.text.length} characters, ${updates.length} updates)`);
    console.log(
      `  per update, head ${ms(headMs)}  tail ${ms(tailMs)}  tail/head ${(tailMs / headMs).toFixed(2)} (budget <= 2)`,
    );
    console.log(
      `  whole text drawn at once, head ${ms(wholeHead)}  tail ${ms(wholeTail)}  tail update / whole ${(tailMs / wholeTail).toFixed(3)} (budget <= 0.1)`,
    );
    console.log(
      `  parses per update at most ${maxParses} (gate <= 1); parses while streaming ${updates.reduce((sum, update) => sum + update.parses, 0)}`,
    );
    console.log(
      `  longest update ${ms(Math.max(...updateMs))}; final whole render ${ms(run.finalMs)} (budget <= ${BLOCK_BUDGET_MS} ms each)`,
    );
    console.log(
      `  long animation frames over ${BLOCK_BUDGET_MS} ms: ${longFrames.length}${longFrames.length ? ` (${longFrames.map((d) => d.toFixed(0)).join(', ')} ms)` : ''}`,
    );
    console.log(
      `  renderer main-thread time ${cpuShare.toFixed(1)} % of one core (goal <= 10 %) over ${ms(run.wallMs)}`,
    );
    console.log(`  final DOM equals the one-shot render: ${equal ? 'yes' : 'NO'}`);
    if (maxParses > 1 || !equal) failed = true;
  }
} finally {
  await browser.close();
  child.kill('SIGTERM');
  rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
