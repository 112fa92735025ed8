// Connecting and signing in, end to end against the stand-in: password, lockout, forced change, single sign-on,
// the idle sign-out and a change of user.
import { expect, test, type Page } from '@playwright/test';
import { seriousViolations, skipSplash } from './support/page';
import { screenshotAtWidths } from './support/screenshot';
import { changeSettings, createUser, resetServer, type TestUser } from './support/standin';

const ada: TestUser = { username: 'ada', password: 'ada password 1', display_name: 'Ada Lovelace' };
const grace: TestUser = { username: 'grace', password: 'grace password 1', display_name: 'Grace Hopper' };

test.beforeEach(async ({ page, request }) => {
  await skipSplash(page);
  await resetServer(request);
});

async function signInWithPassword(page: Page, user: Pick<TestUser, 'username' | 'password'>) {
  await page.getByLabel('Username').fill(user.username);
  await page.getByLabel('Password', { exact: true }).fill(user.password);
  await page.getByRole('button', { name: 'Sign in', exact: true }).click();
}

const alertLine = (page: Page) => page.getByRole('alert');

test('signing in with a password lands on the chat, and a reload keeps the session', async ({
  page,
  request,
}) => {
  await createUser(request, ada);
  await page.goto('/#/login');
  await expect(page.getByRole('heading', { name: 'Sign in' })).toBeVisible();
  await expect(page.getByLabel('Username')).toBeFocused();
  await screenshotAtWidths(page, 'auth-sign-in');
  expect(await seriousViolations(page)).toEqual([]);

  await signInWithPassword(page, ada);
  await expect(page).toHaveURL(/#\/chat$/);
  await page.reload();
  await expect(page.getByRole('main').getByRole('heading', { name: 'What can I help with?' })).toBeVisible();
  await expect(page).toHaveURL(/#\/chat$/);
});

test('a wrong password says so under the password field', async ({ page, request }) => {
  await createUser(request, ada);
  await page.goto('/#/login');
  await signInWithPassword(page, { username: 'ada', password: 'not the password' });
  await expect(page.getByText('Incorrect username or password.')).toBeVisible();
  await expect(page.getByLabel('Password', { exact: true })).toHaveAttribute('aria-invalid', 'true');
  await expect(page).toHaveURL(/#\/login$/);
});

test('a lockout counts down with the form disabled and re-enables it when it ends', async ({
  page,
  request,
}) => {
  await createUser(request, ada);
  await changeSettings(request, { auth_lockout_attempts: 1, auth_lockout_minutes: 1 });
  await page.clock.install();
  await page.goto('/#/login');
  await signInWithPassword(page, { username: 'ada', password: 'not the password' });
  await expect(alertLine(page)).toHaveText(/^Too many failed attempts\. Try again in 0:5\d\.$|1:00\.$/);
  await expect(page.getByLabel('Username')).toBeDisabled();
  await expect(page.getByRole('button', { name: 'Sign in', exact: true })).toBeDisabled();
  await screenshotAtWidths(page, 'auth-sign-in-locked');
  const first = await alertLine(page).textContent();
  await page.clock.fastForward(2000);
  await expect(alertLine(page)).not.toHaveText(first ?? '');

  await page.clock.fastForward('01:01');
  await expect(alertLine(page)).toBeHidden();
  await expect(page.getByLabel('Username')).toBeEnabled();
  await expect(page.getByRole('button', { name: 'Sign in', exact: true })).toBeEnabled();
});

test('a user who must change the password stays on the change screen until it is changed', async ({
  page,
  request,
}) => {
  await createUser(request, { ...ada, must_change_password: true });
  await page.goto('/#/login');
  await signInWithPassword(page, ada);
  await expect(page).toHaveURL(/#\/change-password$/);
  await expect(page.getByLabel('Current password')).toBeFocused();
  await screenshotAtWidths(page, 'auth-change-password');
  expect(await seriousViolations(page)).toEqual([]);

  await page.goto('/#/knowledge');
  await expect(page).toHaveURL(/#\/change-password$/);

  await page.getByLabel('Current password').fill(ada.password);
  await page.getByLabel('New password', { exact: true }).fill('eleven char');
  await page.getByLabel('Confirm new password').fill('eleven char');
  await page.getByRole('button', { name: 'Change password' }).click();
  await expect(page.getByText('The new password must be at least 12 characters.')).toBeVisible();

  await page.getByLabel('New password', { exact: true }).fill('a much longer password');
  await page.getByLabel('Confirm new password').fill('a much longer password');
  await page.getByRole('button', { name: 'Change password' }).click();
  await expect(page).toHaveURL(/#\/chat$/);
  await page.reload();
  await expect(page).toHaveURL(/#\/chat$/);
});

for (const [decision, outcome] of [
  ['Sign in', 'signs in'],
  ['Deny', 'shows the refusal'],
] as const) {
  test(`single sign-on through the approval page ${outcome}`, async ({ page, context, request }) => {
    await createUser(request, ada);
    await page.goto('/#/login');
    const approvalPage = context.waitForEvent('page');
    await page.getByRole('button', { name: 'Sign in with Stand-in SSO' }).click();
    await expect(page.getByText('Waiting for sign-in in your browser…')).toBeVisible();
    const approval = await approvalPage;
    await approval.getByLabel('Username').fill(ada.username);
    await approval.getByLabel('Password').fill(ada.password);
    await approval.getByRole('button', { name: decision }).click();
    if (decision === 'Sign in') {
      await expect(page).toHaveURL(/#\/chat$/);
    } else {
      await expect(alertLine(page)).toHaveText('Sign-in was denied.');
      await expect(page.getByRole('button', { name: 'Sign in with Stand-in SSO' })).toBeEnabled();
    }
  });
}

test('the idle watcher warns, then signs out after inactivity', async ({ page, request }) => {
  await createUser(request, ada);
  await changeSettings(request, { session_idle_minutes: 1 });
  await page.clock.install();
  await page.goto('/#/login');
  // The watcher starts once the current user's idle limit has arrived and its code has loaded.
  const watcherLoaded = page.waitForResponse(/\/assets\/auth-idle_watcher-[^/]+\.js$/);
  await signInWithPassword(page, ada);
  await expect(page).toHaveURL(/#\/chat$/);
  await watcherLoaded;
  // A moment of real time for the watcher to mount and note the last activity before the clock jumps.
  await page.waitForTimeout(500);
  await page.clock.fastForward('00:31');
  await expect(page.getByText(/^You'll be signed out in \d+ s$/)).toBeVisible();
  await screenshotAtWidths(page, 'auth-idle-warning');
  await page.clock.fastForward('00:31');
  await expect(page).toHaveURL(/#\/login$/);
  await expect(alertLine(page)).toHaveText('Signed out after inactivity.');
});

test('signing out and in as someone else loads the new user afresh', async ({ page, request }) => {
  await createUser(request, ada);
  await createUser(request, grace);
  await page.goto('/#/login');
  await signInWithPassword(page, ada);
  await expect(page.getByRole('main').getByRole('heading', { name: 'What can I help with?' })).toBeVisible();
  await page.getByRole('button', { name: 'User menu' }).click();
  await page.getByRole('menuitem', { name: 'Sign out' }).click();
  await expect(page).toHaveURL(/#\/login$/);

  const graceUser = page.waitForResponse('**/api/v1/auth/me');
  await signInWithPassword(page, grace);
  expect(await (await graceUser).json()).toMatchObject({ username: 'grace' });
  await expect(page).toHaveURL(/#\/chat$/);
  const stored = await page.evaluate(() => localStorage.getItem('veyrak-session'));
  expect(JSON.parse(stored ?? 'null')).toMatchObject({ state: { user: { username: 'grace' } } });
});

test('the connect screen checks a real address and refuses one without a scheme', async ({
  page,
  baseURL,
}) => {
  await page.goto('/#/connect');
  const field = page.getByLabel('Server address');
  await expect(field).toBeFocused();
  await screenshotAtWidths(page, 'auth-connect');
  expect(await seriousViolations(page)).toEqual([]);

  const origin = new URL(baseURL!).origin;
  await field.fill(origin.replace(/^http:\/\//, ''));
  await page.getByRole('button', { name: 'Continue' }).click();
  await expect(page.getByText('The address must start with http:// or https://')).toBeVisible();
  await field.fill(`  ${origin}/ `);
  await expect(page.getByText('The address must start with http:// or https://')).toBeHidden();
  await page.getByRole('button', { name: 'Continue' }).click();
  await expect(page.getByText(/^Core \S+$/)).toBeVisible();
  await expect(page).toHaveURL(/#\/login$/);
});

test('a screen whose code fails to load offers "Try again", which brings it back', async ({ page }) => {
  const signInChunk = /\/assets\/auth-sign_in_screen-[^/]+\.js$/;
  await page.route(signInChunk, (route) => route.abort());
  await page.goto('/#/login');
  await expect(page.getByText('Something went wrong')).toBeVisible();
  await page.unroute(signInChunk);
  await page.getByRole('button', { name: 'Try again' }).click();
  // The reload's requests may wait for the stand-in's workers held by the first load's idle connections.
  await expect(page.getByRole('heading', { name: 'Sign in' })).toBeVisible({ timeout: 15_000 });
});
