import { expect, test } from '@playwright/test';
import { screenshotAtWidths } from './support/screenshot';
import { resetServer, storeSignedInSession } from './support/standin';

test.beforeEach(async ({ page, request }) => {
  await resetServer(request);
  await page.addInitScript(() => sessionStorage.setItem('veyrak-splash-seen', '1'));
  await storeSignedInSession(page, request, { username: 'skilled', password: 'skilled password 1' });
});

test('the skill library lists the skills, shows one and starts a chat with it', async ({ page }) => {
  const requests: string[] = [];
  page.on('request', (request) => requests.push(request.url()));
  await page.goto('/#/skills');
  const cards = page.getByRole('button', { name: /^Open / });
  await expect(cards.first()).toHaveAccessibleName('Open General assistant');
  await expect(page.getByRole('button', { name: 'Open Release notes' })).toContainText('release-notes');
  await screenshotAtWidths(page, 'skills-list');

  await page.getByRole('button', { name: 'Open Contract reviewer' }).click();
  await expect(page.getByRole('heading', { name: 'Contract reviewer', level: 1 })).toBeVisible();
  await expect(page.getByText('Read attachment')).toBeVisible();
  await expect(page.locator('.markdown li')).toHaveCount(3);
  await screenshotAtWidths(page, 'skills-page');

  await page.getByRole('button', { name: 'Start a chat with this skill' }).click();
  await expect(page).toHaveURL(/#\/chat$/);
  const stored = await page.evaluate(() => localStorage.getItem('veyrak-ui'));
  expect(JSON.parse(stored ?? '{}')).toMatchObject({ state: { lastSkillId: 'skill-contract-reviewer' } });
  const origin = new URL(page.url()).origin;
  expect(requests.filter((address) => !address.startsWith(origin) && !address.startsWith('data:'))).toEqual(
    [],
  );
});

test('a skill the list lacks shows that it is unavailable', async ({ page }) => {
  await page.goto('/#/skills/skill-that-was-removed');
  await expect(page.getByText('Skill unavailable')).toBeVisible();
  await page.getByRole('button', { name: 'All skills' }).click();
  await expect(page).toHaveURL(/#\/skills$/);
});
