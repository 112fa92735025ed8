// The slash menu in the composer against the real stand-in: compaction through "/co", a built-in prompt, and the
// user's own shortcuts in both modes.
import { expect, test, type APIRequestContext, type Page } from '@playwright/test';
import { screenshotAtWidths } from './support/screenshot';
import { resetServer, storeSignedInSession } from './support/standin';

const USER = { username: 'slash-user', password: 'slash password 1' };

type Step = { raw: string };
const reply = (text: string): Step[] => [
  { raw: `event: message_start\ndata: ${JSON.stringify({ message_id: '{{message_id}}' })}\n\n` },
  { raw: `event: text_delta\ndata: ${JSON.stringify({ delta: text })}\n\n` },
  { raw: 'event: message_end\ndata: {}\n\n' },
];

async function script(request: APIRequestContext, text: string) {
  const answer = await request.post('/api/v1/_test/chat-script', { data: { blocks: reply(text) } });
  expect(answer.status(), await answer.text()).toBe(204);
}

const composer = (page: Page) => page.getByRole('textbox', { name: 'Message' });
const menu = (page: Page) => page.getByRole('listbox', { name: 'Slash commands' });
const answers = (page: Page) => page.getByRole('article', { name: 'Answer' });

let token = '';

test.beforeEach(async ({ page, request }) => {
  await resetServer(request);
  token = await storeSignedInSession(page, request, USER);
});

async function createShortcut(request: APIRequestContext, command: string, text: string, mode: string) {
  const answer = await request.post('/api/v1/me/shortcuts', {
    headers: { Authorization: `Bearer ${token}` },
    data: { command, text, mode },
  });
  expect(answer.status(), await answer.text()).toBe(201);
}

test('"/co" then Enter compacts; a built-in prompt fills the draft', async ({ page, request }) => {
  await page.goto('/#/chat');
  await composer(page).fill('/summarize');
  await expect(menu(page)).toContainText('Nothing to compact yet');
  await composer(page).fill('');
  for (const text of ['one', 'two']) {
    await script(request, `answer ${text}`);
    await composer(page).fill(text);
    await composer(page).press('Enter');
    await expect(answers(page).last()).toHaveText(`answer ${text}`);
  }

  await composer(page).pressSequentially('/');
  await expect(menu(page).getByRole('option')).toHaveText([/summarize/, /simplify/, /translate/, /table/]);
  await screenshotAtWidths(page, 'slash-menu');
  await page.setViewportSize({ width: 1280, height: 800 });
  await composer(page).pressSequentially('co');
  await expect(menu(page).getByRole('option')).toHaveText([/compact/]);
  await composer(page).press('Enter');
  await expect(page.getByText(/Context compacted/).first()).toBeVisible();
  await expect(composer(page)).toHaveValue('');
  await expect(composer(page)).toBeFocused();

  await composer(page).pressSequentially('/simp');
  await composer(page).press('Enter');
  await expect(composer(page)).toHaveValue('Explain your previous answer in simpler terms.');
});

test('a shortcut in insert mode fills the draft; one in send mode sends at once', async ({
  page,
  request,
}) => {
  await createShortcut(request, 'standup', 'Stand-up notes:\n- done: ', 'insert');
  await createShortcut(request, 'ping', 'Is the build green?', 'send');
  await page.goto('/#/chat');

  await composer(page).pressSequentially('/');
  await expect(menu(page).getByRole('option')).toHaveText([
    /summarize/,
    /simplify/,
    /translate/,
    /table/,
    /standup.*Stand-up notes:/,
    /ping.*Is the build green\?/,
  ]);
  await expect(menu(page).getByRole('option', { name: /ping/ }).getByLabel('Sends at once')).toBeVisible();
  await screenshotAtWidths(page, 'slash-menu-shortcuts');
  await page.setViewportSize({ width: 1280, height: 800 });

  await composer(page).pressSequentially('st');
  await expect(menu(page).getByRole('option')).toHaveText([/standup/]);
  await composer(page).press('Enter');
  await expect(composer(page)).toHaveValue('Stand-up notes:\n- done: ');
  await expect(composer(page)).toBeFocused();
  await expect(page.getByRole('article', { name: 'Your message' })).toHaveCount(0);

  // Sent inside a conversation that already exists, so the field stays where it is.
  await script(request, 'noted');
  await composer(page).press('Enter');
  await expect(answers(page).last()).toHaveText('noted');
  await script(request, 'green across the board');
  await composer(page).pressSequentially('/pi');
  await composer(page).press('Enter');
  await expect(answers(page).last()).toHaveText('green across the board');
  await expect(page.getByRole('article', { name: 'Your message' }).last()).toHaveText('Is the build green?');
  await expect(composer(page)).toHaveValue('');
  await expect(composer(page)).toBeFocused();
});
