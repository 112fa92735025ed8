// Answers as the demo model writes them, against the real stand-in: tool calls grouped with their file, source
// chips, Markdown with a table and a code block, links to what the tools found and made, copy, download and
// regenerate.
import { expect, test, type Page } from '@playwright/test';
import { readFile } from 'node:fs/promises';
import {
  pdfWithPages,
  seedKnowledgeBase,
  setIngestionPace,
  waitUntilIndexed,
} from './support/knowledge_seed';
import { screenshotAtWidths } from './support/screenshot';
import { resetServer, storeSignedInSession } from './support/standin';

const USER = { username: 'reader', password: 'reader password 1' };
const PROMPT = 'Search the policy, compare options, export a csv file and show code';

const answers = (page: Page) => page.getByRole('article', { name: 'Answer' });

async function ask(page: Page, text: string) {
  const composer = page.getByRole('textbox', { name: 'Message' });
  await composer.fill(text);
  await composer.press('Enter');
}

test.beforeEach(async ({ page, request, context }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await resetServer(request);
  await storeSignedInSession(page, request, USER);
  // The demo model's knowledge search answers from what the reader may read: two pages of one policy
  // and a handbook match, the equipment page does not.
  await setIngestionPace(request, 0);
  await seedKnowledgeBase(request, { name: 'Policies', readers: [USER.username] }, [
    {
      path: 'Policies/HR/2024/Remote work policy.pdf',
      content: pdfWithPages([
        'Remote work policy for every office',
        'The policy: the remote work policy applies to the whole team',
        'Equipment: order laptops through IT',
      ]),
    },
    { path: 'Policies/Security handbook.md', content: 'Passwords need twelve characters; see policy.' },
  ]);
  await waitUntilIndexed(request);
});

test('an answer with tools, sources, a table and code renders while streaming and after', async ({
  page,
}) => {
  test.setTimeout(120_000);
  await page.goto('/#/chat');
  await ask(page, PROMPT);
  const answer = answers(page).last();

  // While the tools run the steps row is open; the file it wrote stands under it.
  const steps = answer.getByRole('button', { name: /2 steps/ });
  await expect(steps).toBeVisible();
  await expect(answer.getByRole('button', { name: 'Download options-summary.csv' })).toBeVisible();
  await expect(answer.getByRole('img', { name: 'Generating' })).toBeVisible();
  await expect(answer.getByText('Ask a follow-up question')).toBeVisible({ timeout: 20_000 });
  await expect(answer.getByRole('img', { name: 'Generating' })).toBeHidden();
  await expect(steps).toHaveAttribute('aria-expanded', 'false');

  await expect(answer.getByRole('cell', { name: 'Local model' })).toBeVisible();
  await expect(answer.locator('.md-code-language')).toHaveText('python');
  await expect(answer.getByRole('button', { name: 'Open Remote work policy.pdf' })).toContainText(
    '2 fragments',
  );
  await expect(answer.getByRole('link', { name: 'Remote work policy.pdf' })).toHaveAttribute(
    'href',
    /^#\/viewer\/documents\/[\w-]+$/,
  );
  await expect(answer.getByRole('link', { name: 'options-summary.csv' })).toHaveAttribute(
    'href',
    /^#\/viewer\/files\/[0-9a-f]+$/,
  );
  await expect(answer.locator('.chat-message__usage')).toHaveText(
    /^[\d ]+ tok · \d+ tok\/s · ttft [\d ]+ ms · /,
  );

  await steps.click();
  await answer.getByRole('button', { name: /Searched knowledge/ }).click();
  await expect(answer.getByText('Result')).toBeVisible();
  await screenshotAtWidths(page, 'message-rows-answer');
  await page.setViewportSize({ width: 1280, height: 800 });

  // The file downloads with the bytes the tool wrote.
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    answer.getByRole('button', { name: 'Download options-summary.csv' }).click(),
  ]);
  expect(download.suggestedFilename()).toBe('options-summary.csv');
  expect(await readFile(await download.path(), 'utf8')).toMatch(/^option,strength,trade-off\n/);

  await answer.getByRole('button', { name: 'Copy code' }).click();
  await expect(answer.getByRole('button', { name: 'Copy code' })).toContainText('Copied');
  expect(await page.evaluate(() => navigator.clipboard.readText())).toContain('def summarize(values):');

  await answer.hover();
  await answer.getByRole('button', { name: 'Copy', exact: true }).click();
  const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
  await expect.poll(clipboard).toContain('[options-summary.csv](options-summary.csv)');
  expect(await clipboard()).toContain('| Local model |');
});

test('regenerate streams the answer again in place, with its tools', async ({ page }) => {
  await page.goto('/#/chat');
  await ask(page, 'Search the policy');
  await expect(answers(page).last().getByText('Ask a follow-up question')).toBeVisible({ timeout: 20_000 });
  const chips = answers(page).last().getByRole('list', { name: 'Sources' }).getByRole('listitem');
  await expect(chips).toHaveCount(2);

  await answers(page).last().hover();
  await page.getByRole('button', { name: 'Regenerate the answer' }).click();
  await expect(
    answers(page)
      .last()
      .getByRole('button', { name: /Searched knowledge/ }),
  ).toBeVisible();
  await expect(answers(page).last().getByText('Ask a follow-up question')).toBeVisible({ timeout: 20_000 });
  await expect(answers(page)).toHaveCount(1);
  await expect(chips).toHaveCount(2);

  await page.reload();
  await expect(answers(page)).toHaveCount(1);
  await expect(answers(page).last().getByRole('link', { name: 'Remote work policy.pdf' })).toBeVisible();
});

test('a link to an attached file and an attached image open what the user sent', async ({ page }) => {
  test.setTimeout(120_000);
  await page.goto('/#/chat');
  const chart = await page.evaluate(() => {
    const canvas = document.createElement('canvas');
    canvas.width = 480;
    canvas.height = 320;
    const context = canvas.getContext('2d')!;
    const gradient = context.createLinearGradient(0, 0, 480, 320);
    gradient.addColorStop(0, '#2563eb');
    gradient.addColorStop(1, '#f59e0b');
    context.fillStyle = gradient;
    context.fillRect(0, 0, 480, 320);
    return canvas.toDataURL('image/png').split(',')[1]!;
  });
  await page.getByLabel('Attach files').setInputFiles([
    {
      name: 'Team plan (v2).txt',
      mimeType: 'text/plain',
      buffer: Buffer.from('Quarterly plan: hire two engineers.'),
    },
    { name: 'chart.png', mimeType: 'image/png', buffer: Buffer.from(chart, 'base64') },
  ]);
  await expect(page.locator('.composer-chip[data-status="ready"]')).toHaveCount(2);
  await ask(page, 'What do these files say?');
  await expect(answers(page).last()).toContainText('Quarterly plan: hire two engineers.', {
    timeout: 20_000,
  });
  await expect(answers(page).last().getByRole('img', { name: 'Generating' })).toBeHidden();

  // The server's record of the answer carries the files it read, so its link names the attachment itself.
  await page.reload();
  const answer = answers(page).last();
  const link = answer.getByRole('link', { name: 'Team plan (v2).txt' });
  await expect(link).toHaveAttribute('href', /^#\/viewer\/attachments\/[0-9a-f]+$/);
  await link.click();
  const overlay = page.getByRole('dialog').filter({ hasText: 'Quarterly plan: hire two engineers.' });
  await expect(overlay).toBeVisible();
  await page.keyboard.press('Escape');
  await expect(overlay).toBeHidden();

  // The thread opens at its end; a thumbnail is fetched only once its place nears the visible area.
  const thumbnail = page.getByRole('button', { name: 'Open chart.png' });
  await thumbnail.scrollIntoViewIfNeeded();
  await expect(thumbnail.getByRole('img', { name: 'chart.png' })).toBeVisible({ timeout: 15_000 });
  await thumbnail.click();
  const lightbox = page.getByRole('dialog', { name: 'Image preview' });
  await expect(lightbox.locator('img.chat-lightbox__image--full')).toBeVisible();
  await expect(lightbox).toContainText('chart.png');
  await screenshotAtWidths(page, 'message-rows-lightbox');
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.keyboard.press('Escape');
  await expect(lightbox).toBeHidden();
  await expect(thumbnail).toBeFocused();
});
