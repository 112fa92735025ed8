// Driven by 50_long_thread.sh from the client folder (so that Playwright resolves from its node_modules): builds
// a 500-message conversation through the chat-script hook, opens it in Chromium and prints the figures.
import { chromium } from '@playwright/test';

const origin = process.env.BENCH_URL;
const TURNS = 250;
const STREAMED_EVENTS = 2000;
const EVENT_INTERVAL_MS = 10;
const KEYPRESSES = 100;
const KEYPRESS_GAP_MS = 60;

const post = async (path, body, token) => {
  const answer = await fetch(`${origin}/api/v1${path}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: JSON.stringify(body),
  });
  if (!answer.ok) throw new Error(`POST ${path} answered ${answer.status}: ${await answer.text()}`);
  return answer;
};
const event = (type, data) => ({ raw: `event: ${type}\ndata: ${JSON.stringify(data)}\n\n` });
const script = (conversationId, blocks) => post('/_test/chat-script', { conversation_id: conversationId, blocks });

const user = { username: 'bench', password: 'bench user password', display_name: 'Bench' };
await post('/_test/users', user);
const { access_token: token, user: record } = await (await post('/auth/login', user)).json();
const { id } = await (await post('/conversations', {}, token)).json();

// Answers of a few paragraphs with a list, so rows have the height and markup of ordinary answers.
const answerText = (turn) =>
  `Answer ${turn}: the figures for this step are in line with the plan, and the next one follows below.\n\n` +
  `- first point of answer ${turn}\n- second point, a little longer than the first\n- third point\n\n` +
  `A closing paragraph that ties the points of answer ${turn} together.`;
for (let turn = 0; turn < TURNS; turn++) {
  await script(id, [
    event('message_start', { message_id: '{{message_id}}', model: 'veyrak-demo' }),
    event('text_delta', { delta: answerText(turn) }),
    event('message_end', {}),
  ]);
  await (await post('/chat', { conversation_id: id, content: `Question number ${turn}?` }, token)).text();
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  await page.addInitScript(
    (state) => {
      localStorage.setItem('veyrak-session', JSON.stringify({ state, version: 0 }));
      sessionStorage.setItem('veyrak-splash-seen', '1');
      // The first frame that shows a message row, and every long animation frame from the start.
      const marks = (window.__bench = { threadPaint: null, longFrames: [], keyDelays: [] });
      const watch = () => {
        if (document.querySelector('[role="log"] article')) {
          requestAnimationFrame(() => (marks.threadPaint = performance.now()));
        } else requestAnimationFrame(watch);
      };
      requestAnimationFrame(watch);
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) marks.longFrames.push(entry.duration);
      }).observe({ type: 'long-animation-frame', buffered: true });
      // A keypress reaches the screen with the frame after its handlers ran; the message posted from that frame's
      // callback runs once the frame is painted.
      document.addEventListener(
        'keydown',
        (event) => {
          if (!marks.measuringKeys) return;
          const pressed = event.timeStamp;
          requestAnimationFrame(() => {
            const channel = new MessageChannel();
            channel.port1.onmessage = () => marks.keyDelays.push(performance.now() - pressed);
            channel.port2.postMessage(null);
          });
        },
        true,
      );
    },
    { url: '', token, user: record, mustChangePassword: false, idleMinutes: 0 },
  );

  await page.goto(`${origin}/#/chat/${id}`);
  await page.waitForFunction(() => window.__bench.threadPaint !== null);
  const threadPaint = await page.evaluate(() => window.__bench.threadPaint);
  await page.getByRole('article').last().waitFor();
  await page.waitForTimeout(1000);
  const dom = await page.evaluate(() => ({
    elements: document.getElementsByTagName('*').length,
    rows: document.querySelectorAll('.chat-row').length,
    drawn: [...document.querySelectorAll('.chat-row')].filter((row) => row.childElementCount > 0).length,
  }));

  const words = Array.from({ length: STREAMED_EVENTS }, (_, index) => [
    event('text_delta', { delta: `word${index % 10} ` }),
    { pause_ms: EVENT_INTERVAL_MS },
  ]).flat();
  await script(id, [event('message_start', { message_id: '{{message_id}}', model: 'veyrak-demo' }), ...words]);
  const field = page.getByRole('textbox', { name: 'Message' });
  await field.fill('Stream a long answer');
  await field.press('Enter');
  const answer = page.getByRole('article', { name: 'Answer' }).last();
  await answer.filter({ hasText: 'word9' }).waitFor();
  await field.click();
  const before = { text: (await answer.textContent()).length, at: Date.now() };
  await page.evaluate(() => {
    window.__bench.longFrames = [];
    window.__bench.measuringKeys = true;
  });
  for (let index = 0; index < KEYPRESSES; index++) {
    await page.keyboard.press('a');
    await page.waitForTimeout(KEYPRESS_GAP_MS);
  }
  const typing = await page.evaluate(() => ({ ...window.__bench }));
  const after = { text: (await answer.textContent()).length, at: Date.now() };
  const stillStreaming = await page.getByText('Generating').isVisible();
  await page.keyboard.press('Escape');

  const delays = typing.keyDelays.sort((a, b) => a - b);
  const percentile = (share) => delays[Math.min(delays.length - 1, Math.floor(share * delays.length))];
  // Every streamed piece is "wordN " (6 characters).
  const eventsPerSecond = (after.text - before.text) / 6 / ((after.at - before.at) / 1000);
  const frames = typing.longFrames;
  console.log(`${TURNS * 2}-message conversation, cold open at 1280x800:`);
  console.log(`  first paint of the thread   ${threadPaint.toFixed(0)} ms after navigation`);
  console.log(`  elements on the page        ${dom.elements} (${dom.drawn} of ${dom.rows} rows drawn in full)`);
  console.log(`while an answer streams (${eventsPerSecond.toFixed(0)} events/s seen on screen` +
    `${stillStreaming ? '' : ', ENDED before the keypresses did'}):`);
  console.log(`  keypress to screen          p50 ${percentile(0.5).toFixed(1)} ms, p95 ` +
    `${percentile(0.95).toFixed(1)} ms, max ${delays.at(-1).toFixed(1)} ms over ${delays.length} keys ` +
    `(goal p95 <= 50 ms)`);
  console.log(`  long animation frames      ${frames.length} over 50 ms, longest ` +
    `${frames.length ? Math.max(...frames).toFixed(0) : 0} ms, ${frames.filter((d) => d > 100).length} over 100 ms`);
} finally {
  await browser.close();
}
