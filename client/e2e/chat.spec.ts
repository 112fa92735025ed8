// The chat against the real stand-in: a turn streamed into a new conversation, stop, regenerate, edit and
// resend, errors inside the stream and a dropped connection, reload, compaction and sign-out mid-stream.
import { expect, test, type APIRequestContext, type Page } from '@playwright/test';
import AxeBuilder from '@axe-core/playwright';
import { skipSplash } from './support/page';
import { screenshotAtWidths } from './support/screenshot';
import { resetServer, signInThroughApi, storeSignedInSession } from './support/standin';

const USER = { username: 'chatter', password: 'chatter password 1' };

type Step = { raw: string } | { pause_ms: number } | { disconnect: true };
const event = (type: string, data: unknown): Step => ({
  raw: `event: ${type}\ndata: ${JSON.stringify(data)}\n\n`,
});
const answer = (...pieces: string[]): Step[] => [
  event('message_start', { message_id: '{{message_id}}', model: 'veyrak-demo' }),
  ...pieces.map((delta) => event('text_delta', { delta })),
  event('message_end', {}),
];

async function script(request: APIRequestContext, blocks: Step[]) {
  const reply = await request.post('/api/v1/_test/chat-script', { data: { blocks } });
  expect(reply.status(), await reply.text()).toBe(204);
}

const composer = (page: Page) => page.getByRole('textbox', { name: 'Message' });
const answers = (page: Page) => page.getByRole('article', { name: 'Answer' });

async function send(page: Page, text: string) {
  await composer(page).fill(text);
  await composer(page).press('Enter');
}

test.beforeEach(async ({ page, request }) => {
  await skipSplash(page);
  await resetServer(request);
  await storeSignedInSession(page, request, USER);
});

test('a first message creates the conversation and its answer streams in', async ({ page }) => {
  // Screenshots at two widths and the accessibility scan take long on a loaded two-core machine.
  test.setTimeout(120_000);
  await page.goto('/#/chat');
  await expect(page.getByRole('heading', { name: 'What can I help with?' })).toBeVisible();
  await screenshotAtWidths(page, 'chat-empty');
  await page.setViewportSize({ width: 1280, height: 800 });
  // The chat screen itself; the sidebar beside it has its own scan.
  const axe = await new AxeBuilder({ page }).include('main').analyze();
  expect(axe.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')).toEqual([]);

  await send(page, 'Compare the options in a table');
  await expect(page).toHaveURL(/#\/chat\/[0-9a-f]+$/);
  await expect(page.getByText('Generating')).toBeVisible();
  await screenshotAtWidths(page, 'chat-streaming');
  await expect(answers(page).last()).toContainText('Ask a follow-up question', { timeout: 15_000 });
  await expect(page.getByText('Generating')).toBeHidden();

  await page.reload();
  await expect(answers(page)).toHaveCount(1);
  await expect(page.getByRole('article', { name: 'Your message' })).toHaveCount(1);
  await expect(answers(page).last().getByRole('cell', { name: 'Local model' })).toBeVisible();
});

test('stop keeps the text; regenerate and edit replace the answer', async ({ page, request }) => {
  await page.goto('/#/chat');
  await script(request, [
    event('text_delta', { delta: 'Partial answer' }),
    { pause_ms: 20_000 },
    event('text_delta', { delta: 'never' }),
  ]);
  await send(page, 'Hello');
  await expect(answers(page).last()).toContainText('Partial answer');
  await page.keyboard.press('Escape');
  await expect(page.getByText('Generating')).toBeHidden();
  await expect(answers(page).last()).toHaveText('Partial answer');
  await expect(page.getByRole('status').filter({ hasText: 'Cannot reach' })).toHaveCount(0);

  await script(request, answer('Second try'));
  await page.getByRole('button', { name: 'Regenerate the answer' }).click();
  await expect(answers(page).last()).toHaveText('Second try');
  await expect(answers(page)).toHaveCount(1);

  await script(request, answer('Answer to the edit'));
  await page.getByRole('article', { name: 'Your message' }).hover();
  await page.getByRole('button', { name: 'Edit and resend' }).click();
  await page.getByRole('textbox', { name: 'Edit the message' }).fill('Hello again');
  await page.getByRole('button', { name: 'Send', exact: true }).click();
  await expect(page.getByRole('article', { name: 'Your message' })).toHaveText('Hello again');
  await expect(answers(page).last()).toHaveText('Answer to the edit');
});

test('errors inside the stream and a dropped connection show on the answer', async ({ page, request }) => {
  await page.goto('/#/chat');
  await script(request, [event('error', { code: 'context_length', message: 'too long' })]);
  await send(page, 'First');
  const contextText = "The conversation no longer fits the model's context window.";
  await expect(answers(page).last()).toContainText(contextText);

  await script(request, [event('text_delta', { delta: 'Half' }), { pause_ms: 300 }, { disconnect: true }]);
  await send(page, 'Second');
  await expect(answers(page).last()).toContainText('Half');
  await expect(answers(page).last()).toContainText('Cannot reach the server');
  await screenshotAtWidths(page, 'chat-error');
});

test('compaction folds the older messages under a divider', async ({ page, request }) => {
  await page.goto('/#/chat');
  for (const text of ['one', 'two', 'three']) {
    await script(request, answer(`answer ${text}`));
    await send(page, text);
    await expect(answers(page).last()).toHaveText(`answer ${text}`);
  }
  await send(page, '/compact');
  await expect(page.getByText(/Context compacted: 4 messages → summary/)).toBeVisible();
  const divider = page.getByRole('button', { name: 'Context compacted · 4 messages' });
  await expect(divider).toBeVisible();
  await divider.click();
  await expect(page.getByText('Summary of the folded messages')).toBeVisible();
});

test('signing out mid-stream aborts the turn and leaves nothing for the next user', async ({
  page,
  request,
}) => {
  await page.goto('/#/chat');
  await script(request, [event('text_delta', { delta: 'Secret words' }), { pause_ms: 20_000 }]);
  await send(page, 'Private question');
  await expect(answers(page).last()).toContainText('Secret words');
  const calls: string[] = [];
  page.on('request', (sent) => calls.push(sent.url()));
  await page.getByRole('button', { name: 'User menu' }).click();
  await page.getByRole('menuitem', { name: 'Sign out' }).click();
  await expect(page).toHaveURL(/#\/login/);
  await page.waitForTimeout(500);
  expect(calls.filter((url) => url.includes('/conversations'))).toEqual([]);
  await expect(page.getByText('Secret words')).toHaveCount(0);
});

test('two conversations stream at once and keep their answers apart', async ({ page, request }) => {
  await page.goto('/#/chat');
  const goTo = (hash: string) => page.evaluate((target) => (location.hash = target), hash);
  // Each answer halts between its two pieces, so the first is still being written while the second runs.
  const pausedAnswer = (before: string, pauseMs: number, after: string): Step[] => [
    event('text_delta', { delta: before }),
    { pause_ms: pauseMs },
    event('text_delta', { delta: after }),
    event('message_end', {}),
  ];
  await script(request, pausedAnswer('Alpha one', 4_000, ' alpha two'));
  await send(page, 'First conversation');
  await expect(answers(page).last()).toContainText('Alpha one');
  await expect(page).toHaveURL(/#\/chat\/[0-9a-f]+$/);
  const first = new URL(page.url()).hash;

  await goTo('#/chat');
  await script(request, pausedAnswer('Beta one', 500, ' beta two'));
  await send(page, 'Second conversation');
  await expect(page).toHaveURL((url) => /^#\/chat\/[0-9a-f]+$/.test(url.hash) && url.hash !== first);
  const second = new URL(page.url()).hash;
  await expect(answers(page).last()).toHaveText('Beta one beta two');
  await expect(page.getByText('Generating')).toBeHidden();

  // The first answer is still being written when its conversation is opened again.
  await goTo(first);
  await expect(page.getByRole('article', { name: 'Your message' })).toHaveText('First conversation');
  await expect(page.getByText('Generating')).toBeVisible();
  await expect(answers(page)).toHaveText(['Alpha one alpha two']);
  await expect(page.getByText('Generating')).toBeHidden();

  await goTo(second);
  await expect(answers(page)).toHaveText(['Beta one beta two']);
  await page.reload();
  await expect(page.getByRole('article', { name: 'Your message' })).toHaveText('Second conversation');
  await expect(answers(page)).toHaveText(['Beta one beta two']);
});

test('a long thread keeps the page bounded and still reaches both ends', async ({ page, request }) => {
  test.setTimeout(120_000);
  const token = await signInThroughApi(request, USER.username, USER.password).then((s) => s.token);
  const auth = { Authorization: `Bearer ${token}` };
  const created = await request.post('/api/v1/conversations', { data: {}, headers: auth });
  const { id } = (await created.json()) as { id: string };
  const turns = 60;
  for (let index = 0; index < turns; index++) {
    await request.post('/api/v1/_test/chat-script', {
      data: { conversation_id: id, blocks: answer(`Answer number ${index}. `.repeat(12)) },
    });
    const reply = await request.post('/api/v1/chat', {
      data: { conversation_id: id, content: `Question number ${index}` },
      headers: auth,
    });
    expect(reply.status()).toBe(200);
    await reply.body();
  }

  await page.goto(`/#/chat/${id}`);
  await expect(answers(page).last()).toContainText(`Answer number ${turns - 1}.`);
  await expect(answers(page).last()).toBeInViewport();
  // Every message keeps its row (and its id), but only those near the viewport are drawn.
  await expect(page.locator('.chat-row')).toHaveCount(turns * 2);
  expect(await page.getByRole('article').count()).toBeLessThan(turns);
  await screenshotAtWidths(page, 'chat-long-thread');
  await page.setViewportSize({ width: 1280, height: 800 });

  // A wheel turned hard up jumps to the top, where rows are drawn as they come into view; the viewport changes
  // above may still be settling (the thread keeps to its end through them), so the user wheels until the first
  // question shows.
  const wheelToTop = async () => {
    await page.getByRole('log').hover();
    await page.mouse.wheel(0, -1_000_000);
  };
  await expect(async () => {
    await wheelToTop();
    await expect(page.getByRole('log').getByText('Question number 0', { exact: true })).toBeInViewport({
      timeout: 1_000,
    });
  }).toPass({ timeout: 15_000 });
  expect(await page.getByRole('article').count()).toBeLessThan(turns);
  const latest = page.getByRole('button', { name: 'Scroll to the latest message' });
  await latest.click();
  await expect(answers(page).last()).toBeInViewport();
  await expect(latest).toBeHidden();

  // A message sent from far up the thread brings the view back to its answer.
  await wheelToTop();
  await expect(latest).toBeVisible();
  await script(request, answer('The newest answer'));
  await send(page, 'One more question');
  await expect(answers(page).last()).toHaveText('The newest answer');
  await expect(answers(page).last()).toBeInViewport();
  await expect(latest).toBeHidden();
});
