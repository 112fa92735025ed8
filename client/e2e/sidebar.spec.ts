// The sidebar against the real stand-in: conversations appear after a turn and open from the list, rename and
// delete (the open one, and one still streaming), the workspace links by role, the account menu's password
// change and sign-out, and the phone drawer.
import { expect, test, type APIRequestContext, type Page } from '@playwright/test';
import AxeBuilder from '@axe-core/playwright';
import { screenshotAtWidths } from './support/screenshot';
import { resetServer, signInThroughApi, storeSignedInSession, type TestUser } from './support/standin';

const MEMBER: TestUser = {
  username: 'sidebar-member',
  password: 'member password 1',
  display_name: 'Ada King Lovelace',
};

type Step = { raw: string } | { pause_ms: number };
const event = (type: string, data: unknown): Step => ({
  raw: `event: ${type}\ndata: ${JSON.stringify(data)}\n\n`,
});

async function script(request: APIRequestContext, blocks: Step[]) {
  const reply = await request.post('/api/v1/_test/chat-script', { data: { blocks } });
  expect(reply.status(), await reply.text()).toBe(204);
}

const sidebar = (page: Page) => page.getByRole('complementary');
const composer = (page: Page) => page.getByRole('textbox', { name: 'Message' });

async function startConversation(page: Page, request: APIRequestContext, text: string) {
  await page.goto('/#/chat');
  await script(request, [event('text_delta', { delta: `About ${text}` })]);
  await composer(page).fill(text);
  await composer(page).press('Enter');
  await expect(page.getByRole('article', { name: 'Answer' }).last()).toContainText(`About ${text}`);
}

/** The conversation's row in the list, found by its link's text. */
const row = (page: Page, title: string) =>
  sidebar(page)
    .getByRole('listitem')
    .filter({ has: page.getByRole('link', { name: title, exact: true }) });

async function rowAction(page: Page, title: string, action: string) {
  await row(page, title).hover();
  await row(page, title).getByRole('button', { name: 'Conversation actions' }).click();
  await page.getByRole('menuitem', { name: action }).click();
}

test.beforeEach(async ({ request }) => {
  await resetServer(request);
});

test('a conversation shows under Today after its turn and opens from the list', async ({ page, request }) => {
  test.setTimeout(120_000);
  await storeSignedInSession(page, request, MEMBER);
  await page.goto('/#/chat');
  await expect(sidebar(page).getByText('No conversations')).toBeVisible();

  await startConversation(page, request, 'Harbour plans');
  const today = sidebar(page).getByRole('region', { name: 'Today' });
  await expect(today.getByRole('link')).toHaveCount(1);
  const link = today.getByRole('link').first();
  await expect(link).toHaveAttribute('aria-current', 'page');
  const address = page.url();

  await sidebar(page).getByRole('button', { name: 'New chat' }).click();
  await expect(page).toHaveURL(/#\/chat$/);
  await expect(link).not.toHaveAttribute('aria-current', 'page');
  await link.click();
  await expect(page).toHaveURL(address);

  await expect(sidebar(page).getByRole('link', { name: 'Admin' })).toHaveCount(0);
  await sidebar(page).getByRole('link', { name: 'Knowledge' }).click();
  await expect(page).toHaveURL(/#\/knowledge$/);
  await expect(page.getByRole('main').getByRole('heading', { name: 'Knowledge', level: 1 })).toBeVisible();
  await expect(sidebar(page).getByRole('button', { name: 'User menu' })).toContainText('AK');

  await page.goto(address);
  const scan = await new AxeBuilder({ page }).include('aside').analyze();
  expect(scan.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')).toEqual([]);
  await screenshotAtWidths(page, 'sidebar');
  await page.setViewportSize({ width: 1280, height: 800 });
  await sidebar(page).getByRole('button', { name: 'Collapse sidebar' }).click();
  await expect(sidebar(page).getByRole('link', { name: 'Today' })).toHaveCount(0);
  await page.screenshot({ path: 'e2e/.screenshots/sidebar-collapsed-1280.png' });
  await page.reload();
  await sidebar(page).getByRole('button', { name: 'Expand sidebar' }).click();
  await expect(sidebar(page).getByRole('region', { name: 'Today' })).toBeVisible();
});

test('renaming and deleting conversations from their menu', async ({ page, request }) => {
  await storeSignedInSession(page, request, MEMBER);
  await startConversation(page, request, 'First topic');
  await startConversation(page, request, 'Second topic');
  const openAddress = page.url();

  await rowAction(page, 'First topic', 'Rename');
  const field = sidebar(page).getByRole('textbox', { name: 'Conversation title' });
  await expect(field).toBeFocused();
  await field.fill('Renamed then cancelled');
  await field.press('Escape');
  await expect(row(page, 'First topic')).toBeVisible();

  await rowAction(page, 'First topic', 'Rename');
  await field.fill('  Harbour budget  ');
  await field.press('Enter');
  await expect(row(page, 'Harbour budget')).toBeVisible();
  await page.reload();
  await expect(row(page, 'Harbour budget')).toBeVisible();

  // Deleting another conversation leaves the open one on screen.
  await rowAction(page, 'Harbour budget', 'Delete');
  const dialog = page.getByRole('dialog', { name: 'Delete conversation?' });
  await expect(dialog).toContainText('“Harbour budget” and its messages are removed for good.');
  await dialog.getByRole('button', { name: 'Delete' }).click();
  await expect(row(page, 'Harbour budget')).toHaveCount(0);
  await expect(page).toHaveURL(openAddress);

  // Deleting the open conversation, while its answer is still being written, stops the turn and leaves it.
  await script(request, [event('text_delta', { delta: 'Still writing' }), { pause_ms: 20_000 }]);
  await composer(page).fill('Keep going');
  await composer(page).press('Enter');
  await expect(page.getByText('Generating')).toBeVisible();
  await rowAction(page, 'Second topic', 'Delete');
  await page
    .getByRole('dialog', { name: 'Delete conversation?' })
    .getByRole('button', { name: 'Delete' })
    .click();
  await expect(page).toHaveURL(/#\/chat$/);
  await expect(sidebar(page).getByText('No conversations')).toBeVisible();
  await page.goBack();
  await expect(page).not.toHaveURL(openAddress);
});

test('the account menu changes the password and signs out; administrators see the console link', async ({
  page,
  request,
}) => {
  const admin: TestUser = { username: 'sidebar-admin', password: 'admin password 1', is_admin: true };
  await storeSignedInSession(page, request, admin);
  await page.goto('/#/chat');
  await expect(sidebar(page).getByRole('link', { name: 'Admin' })).toBeVisible();

  await sidebar(page).getByRole('button', { name: 'User menu' }).click();
  await expect(page.getByRole('menuitem', { name: 'sidebar-admin' })).toBeDisabled();
  await page.getByRole('menuitem', { name: 'Change password' }).click();
  const dialog = page.getByRole('dialog', { name: 'Change password' });
  await dialog.getByLabel('Current password').fill('wrong password');
  await dialog.getByLabel('New password', { exact: true }).fill('fresh password 2');
  await dialog.getByLabel('Confirm new password').fill('fresh password 3');
  await dialog.getByLabel('Confirm new password').press('Enter');
  await expect(dialog).toContainText('The new password and its confirmation do not match.');
  await dialog.getByLabel('Confirm new password').fill('fresh password 2');
  await dialog.getByLabel('Confirm new password').press('Enter');
  await expect(dialog.getByLabel('Confirm new password')).toHaveAccessibleDescription(/.+/);
  await dialog.getByLabel('Current password').fill(admin.password);
  await dialog.getByRole('button', { name: 'Change password' }).click();
  await expect(page.getByText('Password changed')).toBeVisible();
  await expect(dialog).toBeHidden();
  await signInThroughApi(request, admin.username, 'fresh password 2');

  await sidebar(page).getByRole('button', { name: 'User menu' }).click();
  await page.getByRole('menuitem', { name: 'Sign out' }).click();
  await expect(page).toHaveURL(/#\/login$/);
});

test('the phone drawer opens from the menu button and closes by Escape, the scrim and navigation', async ({
  page,
  request,
}) => {
  await page.setViewportSize({ width: 390, height: 844 });
  await storeSignedInSession(page, request, MEMBER);
  await startConversation(page, request, 'Phone topic');
  await expect(sidebar(page)).toHaveCount(0);

  const openMenu = page.getByRole('button', { name: 'Open menu' });
  await openMenu.click();
  const drawer = page.getByRole('dialog', { name: 'Navigation' });
  await expect(drawer).toBeVisible();
  await expect(drawer.getByRole('button', { name: 'Close' })).toBeFocused();
  await page.screenshot({ path: 'e2e/.screenshots/sidebar-drawer-390.png', animations: 'disabled' });
  for (let step = 0; step < 12; step += 1) await page.keyboard.press('Tab');
  expect(await drawer.evaluate((element) => element.contains(document.activeElement))).toBe(true);
  await page.keyboard.press('Escape');
  await expect(drawer).toBeHidden();
  await expect(openMenu).toBeFocused();

  await openMenu.click();
  await page.mouse.click(380, 400);
  await expect(drawer).toBeHidden();

  await openMenu.click();
  await drawer.getByRole('link', { name: 'Skills' }).click();
  await expect(page).toHaveURL(/#\/skills$/);
  await expect(drawer).toBeHidden();
  await page.getByRole('button', { name: 'Open menu' }).click();
  await drawer.getByRole('link', { name: 'Phone topic' }).click();
  await expect(drawer).toBeHidden();
  await expect(page.getByRole('article', { name: 'Answer' })).toContainText('About Phone topic');
});
