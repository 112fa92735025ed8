// Artifacts and chat data against the real stand-in: the demo model's page as a card, opening and downloading
// it, who its share link opens for (seen from a fresh browser with no session), expiry and reset, and the
// chat-data sheet with the user's attachment beside what the answer made, and its ZIP of everything.
import { expect, test, type Browser, type Page } from '@playwright/test';
import { readFile } from 'node:fs/promises';
import { seriousViolations, skipSplash } from './support/page';
import { screenshotAtWidths, VIEWPORTS } from './support/screenshot';
import { resetServer, storeSignedInSession } from './support/standin';
import { readZip } from './support/zip_reader';

const USER = { username: 'sharer', password: 'sharer password 1' };

/** The link opened by someone with no session at all. */
async function openAsStranger(browser: Browser, link: string) {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    const response = await page.goto(link);
    return { status: response?.status(), text: await page.locator('body').innerText() };
  } finally {
    await context.close();
  }
}

const shareDialog = (page: Page) => page.getByRole('dialog', { name: 'Share this artifact' });
const shareLink = (page: Page) => shareDialog(page).getByLabel('Share link');

async function saved(page: Page, change: () => Promise<void>) {
  const answer = page.waitForResponse(
    (response) =>
      /\/api\/v1\/artifacts\/[^/]+(\/rotate-link)?$/.test(response.url()) &&
      response.request().method() !== 'GET',
  );
  await change();
  expect((await answer).status()).toBe(200);
}

test.beforeEach(async ({ page, request }) => {
  await skipSplash(page);
  await resetServer(request);
  await storeSignedInSession(page, request, USER);
});

test('an artifact: card, download, share link rules, and the chat data with its archive', async ({
  page,
  browser,
}) => {
  test.setTimeout(240_000);
  await page.setViewportSize(VIEWPORTS.desktop);
  await page.goto('/#/chat');
  await page
    .getByLabel('Attach files')
    .setInputFiles([{ name: 'brief.txt', mimeType: 'text/plain', buffer: Buffer.from('Onboarding brief') }]);
  await expect(page.locator('.composer-chip[data-status="ready"]')).toHaveCount(1);
  const composer = page.getByRole('textbox', { name: 'Message' });
  await composer.fill('Make a page about onboarding and export a csv file');
  await composer.press('Enter');

  const answer = page.getByRole('article', { name: 'Answer' });
  const card = answer.locator('.artifact-card');
  await expect(card).toBeVisible({ timeout: 30_000 });
  await expect(card.getByText('Overview page')).toBeVisible();
  await expect(card.getByText('Page · v1')).toBeVisible();
  await expect(page.getByRole('button', { name: 'Stop' })).toHaveCount(0, { timeout: 30_000 });
  await screenshotAtWidths(page, 'artifact-card');
  await page.setViewportSize(VIEWPORTS.desktop);

  await card.getByRole('button', { name: 'Open' }).click();
  const viewer = page.getByRole('dialog', { name: 'Overview page' });
  await expect(viewer.locator('.viewer-header .kit-badge')).toHaveText('Document');
  await expect(
    page.frameLocator('iframe[title="Document body"]').getByRole('heading', { name: 'Overview' }),
  ).toBeVisible();
  await viewer.getByRole('button', { name: 'Close' }).click();
  await expect(page.locator('.viewer-overlay')).toHaveCount(0);

  const [download] = await Promise.all([
    page.waitForEvent('download'),
    card.getByRole('button', { name: 'Download' }).click(),
  ]);
  expect(download.suggestedFilename()).toBe('Overview page.html');
  expect(await readFile(await download.path(), 'utf8')).toContain('<h1>Overview</h1>');

  await card.getByRole('button', { name: 'Share' }).click();
  await expect(shareDialog(page)).toBeVisible();
  await expect(shareDialog(page).getByRole('radio', { name: /Private/ })).toBeChecked();
  expect(await seriousViolations(page, '.artifact-card')).toEqual([]);
  expect(await seriousViolations(page, '.artifact-share')).toEqual([]);
  await screenshotAtWidths(page, 'artifact-share-panel');
  await page.setViewportSize(VIEWPORTS.desktop);

  const firstLink = await shareLink(page).inputValue();
  expect(firstLink).toMatch(/^http:\/\/127\.0\.0\.1:\d+\/api\/v1\/share\/[\w-]+$/);

  const rules = [
    { choice: /Anyone with the link/, status: 200, text: 'Overview' },
    { choice: /Private/, status: 403, text: 'This artifact is private' },
    { choice: /Internal/, status: 401, text: 'Open it in Veyrak' },
  ];
  for (const rule of rules) {
    // The choice shows once the server has taken it, so it is clicked rather than checked.
    const radio = shareDialog(page).getByRole('radio', { name: rule.choice });
    await saved(page, () => radio.click());
    await expect(radio).toBeChecked();
    const seen = await openAsStranger(browser, firstLink);
    expect(seen.status, String(rule.choice)).toBe(rule.status);
    expect(seen.text).toContain(rule.text);
  }

  await saved(page, () =>
    shareDialog(page)
      .getByRole('radio', { name: /Anyone with the link/ })
      .click(),
  );
  await saved(page, () => shareDialog(page).getByLabel('Link expires').fill('2001-01-01T00:00'));
  expect((await openAsStranger(browser, firstLink)).status).toBe(410);
  await saved(page, () => shareDialog(page).getByLabel('Link expires').fill(''));
  expect((await openAsStranger(browser, firstLink)).status).toBe(200);

  await saved(page, () => shareDialog(page).getByRole('button', { name: 'Reset link' }).click());
  await expect(page.getByText('The previous link stopped working')).toBeVisible();
  await expect(shareLink(page)).not.toHaveValue(firstLink);
  const secondLink = await shareLink(page).inputValue();
  expect((await openAsStranger(browser, firstLink)).status).toBe(404);
  expect((await openAsStranger(browser, secondLink)).status).toBe(200);

  await page.keyboard.press('Escape');
  await expect(shareDialog(page)).toHaveCount(0);

  await page.getByRole('button', { name: /Chat data/ }).click();
  const sheet = page.getByRole('dialog', { name: 'Chat data' });
  await expect(sheet.getByRole('region', { name: 'Uploaded' })).toContainText('brief.txt');
  await expect(sheet.getByRole('region', { name: 'Generated' })).toContainText('options-summary.csv');
  await expect(sheet.getByRole('region', { name: 'Artifacts' })).toContainText('Overview page');
  expect(await seriousViolations(page, '.kit-modal__panel')).toEqual([]);
  await screenshotAtWidths(page, 'chat-data-sheet');
  await page.setViewportSize(VIEWPORTS.desktop);

  const [archive] = await Promise.all([
    page.waitForEvent('download'),
    sheet.getByRole('button', { name: 'Download all (.zip)' }).click(),
  ]);
  expect(archive.suggestedFilename()).toBe('chat-data.zip');
  const entries = readZip(await readFile(await archive.path()));
  expect(entries.map((entry) => entry.name).sort()).toEqual([
    'Overview page.html',
    'brief.txt',
    'options-summary.csv',
  ]);
  expect(entries.find((entry) => entry.name === 'brief.txt')?.content.toString()).toBe('Onboarding brief');
  expect(entries.find((entry) => entry.name === 'options-summary.csv')?.content.toString()).toMatch(
    /^option,strength,trade-off\n/,
  );

  await sheet.getByTitle('Show in the conversation').first().click();
  await expect(sheet).toHaveCount(0);
});
