import { expect, test, type APIRequestContext, type Page } from '@playwright/test';
import { seriousViolations, skipSplash } from './support/page';
import { screenshotAtWidths, VIEWPORTS } from './support/screenshot';
import {
  createUser,
  resetServer,
  signInThroughApi,
  storeSignedInSession,
  type TestUser,
} from './support/standin';

const MEMBER = { username: 'setter', password: 'setter password 1', display_name: 'Ada Setter' };

async function saveRecord(request: APIRequestContext, user: TestUser, record: object) {
  const { token } = await signInThroughApi(request, user.username, user.password);
  const answer = await request.patch('/api/v1/me/customization', {
    data: record,
    headers: { Authorization: `Bearer ${token}` },
  });
  expect(answer.status(), await answer.text()).toBe(200);
}

async function openFromAccountMenu(page: Page) {
  await page.getByRole('button', { name: 'User menu' }).click();
  await page.getByRole('menuitem', { name: 'Settings' }).click();
  return page.getByRole('dialog', { name: 'Settings' });
}

const root = (page: Page) => page.locator('html');

test.beforeEach(async ({ page, request }) => {
  await resetServer(request);
  await skipSplash(page);
});

test.describe('signed in', () => {
  test.beforeEach(async ({ page, request }) => {
    await storeSignedInSession(page, request, MEMBER);
  });

  test('opens from the account menu and from the settings address, holding the focus until closed', async ({
    page,
  }) => {
    await page.goto('/#/chat');
    const dialog = await openFromAccountMenu(page);
    await expect(dialog).toBeVisible();
    await expect(dialog.getByRole('heading', { name: 'Profile' })).toBeVisible();
    const close = dialog.getByRole('button', { name: 'Close' });
    await expect(close).toBeFocused();
    // "Save changes" is off while nothing has changed, so the choice of work area is the last stop: backwards
    // from the first stop lands there, goes on backwards, and forwards from it comes round to the first again.
    await page.keyboard.press('Shift+Tab');
    await expect(dialog.getByLabel('What do you do?')).toBeFocused();
    await page.keyboard.press('Shift+Tab');
    await expect(dialog.getByLabel('What should we call you?')).toBeFocused();
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await expect(close).toBeFocused();
    await page.keyboard.press('Escape');
    await expect(dialog).toBeHidden();
    await expect(page.getByRole('button', { name: 'User menu' })).toBeFocused();

    await page.goto('/#/settings');
    await expect(page.getByRole('dialog', { name: 'Settings' })).toBeVisible();
    await expect(page).toHaveURL(/#\/chat$/);
  });

  test('switches the interface language at once, and back with an error toast when the save is refused', async ({
    page,
    request,
  }) => {
    await page.goto('/#/chat');
    const dialog = await openFromAccountMenu(page);
    await dialog.getByRole('button', { name: 'Language' }).click();
    let refuse = true;
    await page.route('**/api/v1/me/customization', (route) =>
      refuse && route.request().method() === 'PATCH'
        ? route.fulfill({ status: 500, json: { detail: 'The record is locked for maintenance' } })
        : route.fallback(),
    );
    await dialog.getByLabel('Interface language').selectOption('ru');
    await expect(page.getByText('The record is locked for maintenance')).toBeVisible();
    await expect(dialog.getByRole('heading', { name: 'Language' })).toBeVisible();
    await expect(dialog.getByLabel('Interface language')).toHaveValue('en');

    refuse = false;
    await dialog.getByLabel('Interface language').selectOption('ru');
    const russian = page.getByRole('dialog', { name: 'Настройки' });
    await expect(russian.getByRole('heading', { name: 'Язык' })).toBeVisible();
    await expect(russian.getByRole('button', { name: 'Профиль' })).toBeVisible();
    await expect(page.getByRole('button', { name: 'Новый чат' }).first()).toBeVisible();
    const { token } = await signInThroughApi(request, MEMBER.username, MEMBER.password);
    const stored = await request.get('/api/v1/me/customization', {
      headers: { Authorization: `Bearer ${token}` },
    });
    const record = (await stored.json()) as { preferences: { ui_language: string } };
    expect(record.preferences.ui_language).toBe('ru');
  });

  test('font and motion reach the document root', async ({ page }) => {
    await page.goto('/#/chat');
    const dialog = await openFromAccountMenu(page);
    await dialog.getByRole('button', { name: 'Appearance' }).click();
    await dialog.getByLabel('Chat font').selectOption('serif');
    await expect
      .poll(() => page.evaluate(() => document.documentElement.style.getPropertyValue('--font-sans')))
      .toContain('"Source Serif 4"');
    await expect(root(page)).not.toHaveAttribute('data-reduce-motion');
    await dialog.getByLabel('Motion').selectOption('reduced');
    await expect(root(page)).toHaveAttribute('data-reduce-motion', 'true');
    await page.reload();
    await expect(root(page)).toHaveAttribute('data-reduce-motion', 'true');
    await expect
      .poll(() => page.evaluate(() => getComputedStyle(document.body).fontFamily))
      .toContain('Source Serif 4');
    const again = await openFromAccountMenu(page);
    await again.getByRole('button', { name: 'Appearance' }).click();
    await again.getByLabel('Motion').selectOption('full');
    await expect(root(page)).not.toHaveAttribute('data-reduce-motion');
  });

  test('a search result opens its section and rings its field for a while', async ({ page }) => {
    await page.goto('/#/chat');
    const dialog = await openFromAccountMenu(page);
    await dialog.getByRole('searchbox', { name: 'Search settings' }).fill('motion');
    const results = dialog.getByRole('region', { name: 'Matching settings' });
    await expect(results.getByRole('button')).toHaveCount(1);
    await results.getByRole('button', { name: /Motion.*in Appearance/ }).click();
    const field = dialog.locator('[data-setting-field="reduceMotion"]');
    await expect(field).toHaveAttribute('data-highlighted', 'true');
    await expect(dialog.getByRole('heading', { name: 'Appearance' })).toBeVisible();
    await expect(field).not.toHaveAttribute('data-highlighted', { timeout: 4000 });
  });

  test('About shows the versions, and "unreachable" when the server does not answer its health', async ({
    page,
  }) => {
    await page.goto('/#/settings');
    const dialog = page.getByRole('dialog', { name: 'Settings' });
    await dialog.getByRole('button', { name: 'About' }).click();
    await expect(dialog.getByText('0.1.0', { exact: true })).toBeVisible();
    await expect(dialog.getByText('0.1.0-standin')).toBeVisible();

    await page.route('**/api/v1/health', (route) => route.fulfill({ status: 401, json: { detail: 'no' } }));
    await page.reload();
    await page.goto('/#/settings');
    const reopened = page.getByRole('dialog', { name: 'Settings' });
    await reopened.getByRole('button', { name: 'About' }).click();
    await expect(reopened.getByText('unreachable')).toBeVisible();
    await reopened.getByRole('link', { name: /User guide/ }).click();
    await expect(reopened).toBeHidden();
    await expect(page).toHaveURL(/#\/guide$/);
    await expect(page.getByRole('heading', { name: 'Guide', level: 1 })).toBeVisible();
  });

  test('every section looks right and has no serious accessibility fault', async ({ page }) => {
    // Seven sections, each scanned and photographed at two widths.
    test.setTimeout(180_000);
    await page.goto('/#/settings');
    const dialog = page.getByRole('dialog', { name: 'Settings' });
    for (const section of [
      'Profile',
      'Preferences',
      'Shortcuts',
      'Appearance',
      'Notifications',
      'Language',
      'About',
    ]) {
      await page.setViewportSize(VIEWPORTS.desktop);
      await dialog.getByRole('button', { name: section, exact: true }).click();
      await expect(dialog.getByRole('heading', { name: section, exact: true })).toBeVisible();
      expect(await seriousViolations(page, '[role="dialog"]')).toEqual([]);
      await screenshotAtWidths(page, `settings-${section.toLowerCase()}`);
    }
  });
});

test("signing out and in as another user applies that user's record", async ({ page, request }) => {
  const first = { username: 'armen', password: 'armen password 1' };
  const second = { username: 'bella', password: 'bella password 1' };
  await createUser(request, first);
  await createUser(request, second);
  await saveRecord(request, first, { preferences: { ui_language: 'hy', reduce_motion: true } });
  await saveRecord(request, second, { preferences: { chat_font: 'serif' } });

  await page.goto('/#/login');
  await page.getByLabel('Username').fill(first.username);
  await page.getByLabel('Password', { exact: true }).fill(first.password);
  await page.getByRole('button', { name: 'Sign in', exact: true }).click();
  await expect(page.getByRole('button', { name: 'Նոր զրույց' }).first()).toBeVisible();
  await expect(root(page)).toHaveAttribute('data-reduce-motion', 'true');

  await page.getByRole('button', { name: 'Օգտատիրոջ ընտրացանկ' }).click();
  await page.getByRole('menuitem', { name: 'Դուրս գալ' }).click();
  // The sign-in screen stays in the first user's language until the next record arrives.
  await page.locator('input[autocomplete="username"]').fill(second.username);
  await page.locator('input[type="password"]').fill(second.password);
  await page.locator('button[type="submit"]').click();
  await expect(page.getByRole('button', { name: 'New chat' }).first()).toBeVisible();
  await expect
    .poll(() => page.evaluate(() => document.documentElement.style.getPropertyValue('--font-sans')))
    .toContain('Source Serif 4');
  // Motion was the first user's choice; the second user's record has it off.
  await expect(root(page)).not.toHaveAttribute('data-reduce-motion');
});
