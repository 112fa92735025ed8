// Driven by 50_long_thread.sh from the client folder (so that Playwright resolves from its node_modules): builds
// a 500-message conversation through the chat-script hook, opens it in Chromium and prints the figures.
import { loadavg } from "node:os";
import { chromium } from "@playwright/test";

const origin = process.env.BENCH_URL;
const TURNS = 250;
const STREAMED_EVENTS = 2000;
const EVENT_INTERVAL_MS = 10;
const KEYPRESSES = 100;
const KEYPRESS_GAP_MS = 60;

const post = async (path, body, token) => {
  const answer = await fetch(`${origin}/api/v1${path}`, {
    method: "POST",
    headers: {
      "Content-Type": "application/json",
      ...(token ? { Authorization: `Bearer ${token}` } : {}),
    },
    body: JSON.stringify(body),
  });
  if (!answer.ok)
    throw new Error(
      `POST ${path} answered ${answer.status}: ${await answer.text()}`,
    );
  return answer;
};
const event = (type, data) => ({
  raw: `event: ${type}\ndata: ${JSON.stringify(data)}\n\n`,
});
const script = (conversationId, blocks) =>
  post("/_test/chat-script", { conversation_id: conversationId, blocks });

const user = {
  username: "bench",
  password: "bench user password",
  display_name: "Bench",
};
await post("/_test/users", user);
const { access_token: token, user: record } = await (
  await post("/auth/login", user)
).json();
const { id } = await (await post("/conversations", {}, token)).json();

// Answers of a few paragraphs with a list, so rows have the height and markup of ordinary answers.
const answerText = (turn) =>
  `Answer ${turn}: the figures for this step are in line with the plan, and the next one follows below.\n\n` +
  `- first point of answer ${turn}\n- second point, a little longer than the first\n- third point\n\n` +
  `A closing paragraph that ties the points of answer ${turn} together.`;
for (let turn = 0; turn < TURNS; turn++) {
  await script(id, [
    event("message_start", {
      message_id: "{{message_id}}",
      model: "veyrak-demo",
    }),
    event("text_delta", { delta: answerText(turn) }),
    event("message_end", {}),
  ]);
  await (
    await post(
      "/chat",
      { conversation_id: id, content: `Question number ${turn}?` },
      token,
    )
  ).text();
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM_PATH ?? "/usr/bin/chromium",
  args: ["--no-sandbox", "--disable-gpu"],
});
try {
  const page = await browser.newPage({
    viewport: { width: 1280, height: 800 },
  });
  await page.addInitScript(
    (state) => {
      localStorage.setItem(
        "veyrak-session",
        JSON.stringify({ state, version: 0 }),
      );
      sessionStorage.setItem("veyrak-splash-seen", "1");
      // The first frame that shows a message row, and every long animation frame from the start.
      const marks = (window.__bench = {
        threadPaint: null,
        longFrames: [],
        keyDelays: [],
      });
      const watch = () => {
        if (document.querySelector('[role="log"] article')) {
          requestAnimationFrame(() => (marks.threadPaint = performance.now()));
        } else requestAnimationFrame(watch);
      };
      requestAnimationFrame(watch);
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries())
          marks.longFrames.push(entry.duration);
      }).observe({ type: "long-animation-frame", buffered: true });
      // A keypress reaches the screen with the frame after its handlers ran; the message posted from that frame's
      // callback runs once the frame is painted.
      document.addEventListener(
        "keydown",
        (event) => {
          if (!marks.measuringKeys) return;
          const pressed = event.timeStamp;
          requestAnimationFrame(() => {
            const channel = new MessageChannel();
            channel.port1.onmessage = () =>
              marks.keyDelays.push(performance.now() - pressed);
            channel.port2.postMessage(null);
          });
        },
        true,
      );
    },
    { url: "", token, user: record, mustChangePassword: false, idleMinutes: 0 },
  );

  await page.goto(`${origin}/#/chat/${id}`);
  await page.waitForFunction(() => window.__bench.threadPaint !== null);
  const opening = await page.evaluate((path) => {
    const entry = (name) => performance.getEntriesByName(name)[0];
    return {
      threadPaint: window.__bench.threadPaint,
      firstPaint: entry("first-contentful-paint")?.startTime ?? NaN,
      detailArrived:
        performance
          .getEntriesByType("resource")
          .find((r) => r.name.endsWith(path))?.responseEnd ?? NaN,
    };
  }, `/api/v1/conversations/${id}`);
  await page.getByRole("article").last().waitFor();
  await page.waitForTimeout(1000);
  const dom = await page.evaluate(() => ({
    elements: document.getElementsByTagName("*").length,
    rows: document.querySelectorAll(".chat-row").length,
    drawn: [...document.querySelectorAll(".chat-row")].filter(
      (row) => row.childElementCount > 0,
    ).length,
  }));

  const field = page.getByRole("textbox", { name: "Message" });
  // Presses keys into the message field at a typist's pace; gives the delays and the long frames meanwhile.
  const typeKeys = async (count) => {
    await field.click();
    await page.evaluate(() =>
      Object.assign(window.__bench, {
        longFrames: [],
        keyDelays: [],
        measuringKeys: true,
      }),
    );
    for (let index = 0; index < count; index++) {
      await page.keyboard.press("a");
      await page.waitForTimeout(KEYPRESS_GAP_MS);
    }
    const { keyDelays, longFrames } = await page.evaluate(() => {
      window.__bench.measuringKeys = false;
      return window.__bench;
    });
    await field.fill("");
    return { delays: keyDelays.sort((a, b) => a - b), frames: longFrames };
  };
  // The same keys on the idle page first, so the figures under streaming can be read against this machine's load.
  const idle = await typeKeys(KEYPRESSES);

  const words = Array.from({ length: STREAMED_EVENTS }, (_, index) => [
    event("text_delta", { delta: `word${index % 10} ` }),
    { pause_ms: EVENT_INTERVAL_MS },
  ]).flat();
  await script(id, [
    event("message_start", {
      message_id: "{{message_id}}",
      model: "veyrak-demo",
    }),
    ...words,
  ]);
  await field.fill("Stream a long answer");
  await field.press("Enter");
  const answer = page.getByRole("article", { name: "Answer" }).last();
  await answer.filter({ hasText: "word9" }).waitFor();
  const before = { text: (await answer.textContent()).length, at: Date.now() };
  const streamed = await typeKeys(KEYPRESSES);
  const after = { text: (await answer.textContent()).length, at: Date.now() };
  const stillStreaming = await page.getByText("Generating").isVisible();
  await page.keyboard.press("Escape");

  const percentile = (delays, share) =>
    delays[Math.min(delays.length - 1, Math.floor(share * delays.length))];
  const keys = ({ delays }) =>
    `p50 ${percentile(delays, 0.5).toFixed(1)} ms, p95 ${percentile(delays, 0.95).toFixed(1)} ms, ` +
    `max ${delays.at(-1).toFixed(1)} ms over ${delays.length} keys`;
  const longFrames = ({ frames }) =>
    `${frames.length} over 50 ms, longest ${frames.length ? Math.max(...frames).toFixed(0) : 0} ms, ` +
    `${frames.filter((duration) => duration > 100).length} over 100 ms`;
  // Every streamed piece is "wordN " (6 characters).
  const eventsPerSecond =
    (after.text - before.text) / 6 / ((after.at - before.at) / 1000);
  console.log(
    `${TURNS * 2}-message conversation, cold open at 1280x800 (load average ${loadavg()[0].toFixed(1)}):`,
  );
  console.log(
    `  first paint of the thread   ${opening.threadPaint.toFixed(0)} ms after navigation ` +
      `(first paint of the page ${opening.firstPaint.toFixed(0)} ms, conversation answer in at ` +
      `${opening.detailArrived.toFixed(0)} ms)`,
  );
  console.log(
    `  elements on the page        ${dom.elements} (${dom.drawn} of ${dom.rows} rows drawn in full)`,
  );
  console.log(`keypress to screen, idle       ${keys(idle)}`);
  console.log(`  long animation frames       ${longFrames(idle)}`);
  console.log(
    `keypress to screen, streaming  ${keys(streamed)} (goal p95 <= 50 ms)`,
  );
  console.log(
    `  long animation frames       ${longFrames(streamed)} (goal none over 100 ms)`,
  );
  console.log(
    `  answer on screen            ${eventsPerSecond.toFixed(0)} events/s` +
      `${stillStreaming ? "" : ", ENDED before the keypresses did"}`,
  );
} finally {
  await browser.close();
}
