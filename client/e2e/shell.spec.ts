import { expect, test } from '@playwright/test';
import { skipSplash } from './support/page';
import { screenshotAtWidths } from './support/screenshot';
import { resetServer, storeSignedInSession } from './support/standin';

test('an unknown route while signed out lands on sign-in', async ({ page }) => {
  await skipSplash(page);
  await page.goto('/#/nowhere/at/all');
  await expect(page).toHaveURL(/#\/login$/);
  await screenshotAtWidths(page, 'shell-sign-in-placeholder');
});

test('the splash shows once per tab session and a key press hides it', async ({ page, context }) => {
  await page.goto('/');
  const splash = page.getByTestId('splash');
  await expect(splash).toBeVisible();
  await expect(splash.getByText('On-premise AI workspace')).toBeVisible();
  await screenshotAtWidths(page, 'shell-splash');
  await page.keyboard.press('Shift');
  await expect(splash).toBeHidden();

  await page.reload();
  await expect(page).toHaveURL(/#\/login$/);
  await expect(splash).toHaveCount(0);

  const otherTab = await context.newPage();
  await otherTab.goto('/');
  await expect(otherTab.getByTestId('splash')).toBeVisible();
  await otherTab.getByTestId('splash').click();
  await expect(otherTab.getByTestId('splash')).toBeHidden();
});

test('the splash leaves by itself', async ({ page }) => {
  await page.goto('/');
  await expect(page.getByTestId('splash')).toBeVisible();
  await expect(page.getByTestId('splash')).toBeHidden({ timeout: 5000 });
});

test('a file dropped outside a drop area does not navigate away', async ({ page }) => {
  await skipSplash(page);
  await page.goto('/#/login');
  const address = page.url();
  const prevented = await page.evaluate(() => {
    const data = new DataTransfer();
    data.items.add(new File(['secret'], 'notes.txt', { type: 'text/plain' }));
    return ['dragenter', 'dragover', 'drop'].map((type) => {
      const event = new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true });
      document.body.dispatchEvent(event);
      return [type, event.defaultPrevented];
    });
  });
  expect(prevented).toEqual([
    ['dragenter', false],
    ['dragover', true],
    ['drop', true],
  ]);
  await page.waitForTimeout(300);
  expect(page.url()).toBe(address);
});

test('the signed-in frame shows the routed screen, and an unknown route the not-found screen', async ({
  page,
  request,
}) => {
  await skipSplash(page);
  await resetServer(request);
  const token = await storeSignedInSession(page, request, {
    username: 'ada',
    password: 'ada password 1',
    display_name: 'Ada Lovelace',
  });
  const currentUser = page.waitForRequest('**/api/v1/auth/me');
  await page.goto('/');
  expect((await currentUser).headers()['authorization']).toBe(`Bearer ${token}`);
  await expect(page).toHaveURL(/#\/chat$/);
  await expect(page.getByRole('main').getByRole('heading', { name: 'What can I help with?' })).toBeVisible();
  await screenshotAtWidths(page, 'shell-signed-in-frame');

  await page.goto('/#/nowhere');
  await expect(page.getByText('Page not found', { exact: true })).toBeVisible();
  await screenshotAtWidths(page, 'shell-not-found');
  await page.getByRole('button', { name: 'Back to chat' }).click();
  await expect(page).toHaveURL(/#\/chat$/);
});
