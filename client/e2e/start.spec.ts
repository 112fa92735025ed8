import { expect, test } from '@playwright/test';
import { screenshotAtWidths } from './support/screenshot';

test('the page loads, renders the product and reports no errors', async ({ page }) => {
  const problems: string[] = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => message.type() === 'error' && problems.push(message.text()));
  await page.goto('/');
  await expect(page).toHaveTitle('Veyrak Pro');
  await expect(page).toHaveURL(/#\/login$/);
  await expect(page.getByTestId('splash').getByText('Veyrak Pro')).toBeVisible();
  const stored = await page.evaluate(() => localStorage.getItem('veyrak-session'));
  expect(JSON.parse(stored ?? 'null')).toMatchObject({ version: 0, state: { token: null } });
  await screenshotAtWidths(page, 'start');
  expect(problems).toEqual([]);
});
