// The slash menu in the composer against the real stand-in: compaction through "/co" and a built-in prompt.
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

test.beforeEach(async ({ page, request }) => {
  await resetServer(request);
  await storeSignedInSession(page, request, USER);
});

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
