// Users, departments and roles of the administration console against the stand-in: a department, a role and an
// account made in them through the pages, the list searched and sorted, a password reset that the account then
// signs in with, edits and deletes, and the server keeping the last administrator.
import { expect, test, type Browser, type Locator, type Page } from '@playwright/test';
import { seriousViolations, skipSplash } from './support/page';
import { screenshotAtWidths, VIEWPORTS } from './support/screenshot';
import { createUser, resetServer, storeSignedInSession } from './support/standin';

const ADMIN = {
  username: 'people-admin',
  password: 'people admin password 1',
  display_name: 'People Admin',
  is_admin: true,
};
// Display names sort the other way round from the usernames, so each sort shows its own order.
const OTHERS = [
  { username: 'bruno', password: 'bruno password 1', display_name: 'Zed Bruno' },
  { username: 'yuki', password: 'yuki password 1', display_name: 'Aiko Yuki' },
];
const NORA = { username: 'nora', display_name: 'Nora Quist', password: 'nora first password' };
const NORA_RESET = 'nora second password';
const LAST_ADMINISTRATOR = 'At least one active administrator must remain; this change would leave none';

const usersTable = (page: Page) => page.getByRole('table', { name: 'Users' });
const rowOf = (table: Locator, text: string) => table.getByRole('row').filter({ hasText: text });

/** The usernames in the order the table shows them (the second column). */
const listedUsernames = (page: Page) =>
  usersTable(page).locator('tbody tr td:nth-child(2)').allTextContents();

/** Toast title and description, both on screen. */
async function expectToast(page: Page, title: string, description?: string) {
  const toast = page.locator('.toast').filter({ hasText: title });
  await expect(toast.first()).toBeVisible();
  if (description) await expect(toast.first()).toContainText(description);
}

async function expectNoSeriousViolations(page: Page) {
  // A toast fading out is half transparent, and a scan that catches it reads its text as too faint; the pages
  // are scanned once the confirmations of the steps before have gone.
  await expect(page.locator('.toast')).toHaveCount(0, { timeout: 15_000 });
  for (const viewport of Object.values(VIEWPORTS)) {
    await page.setViewportSize(viewport);
    expect(await seriousViolations(page), `at ${viewport.width} px`).toEqual([]);
  }
  await page.setViewportSize(VIEWPORTS.desktop);
}

async function signInElsewhere(browser: Browser, baseURL: string, username: string, password: string) {
  const context = await browser.newContext({ baseURL });
  try {
    const page = await context.newPage();
    await skipSplash(page);
    await page.goto('/#/login');
    await page.getByLabel('Username').fill(username);
    await page.getByLabel('Password', { exact: true }).fill(password);
    await page.getByRole('button', { name: 'Sign in', exact: true }).click();
    await expect(page).toHaveURL(/#\/chat$/, { timeout: 15_000 });
  } finally {
    await context.close();
  }
}

test.beforeEach(async ({ page, request }) => {
  await resetServer(request);
  await skipSplash(page);
  await storeSignedInSession(page, request, ADMIN);
  for (const other of OTHERS) await createUser(request, other);
});

test('a department, a role and an account in them: listed, searched, sorted, reset, edited and deleted', async ({
  page,
  request,
  browser,
  baseURL,
}) => {
  test.setTimeout(180_000);

  await page.goto('/#/admin/departments');
  await expect(page.getByText('No departments')).toBeVisible();
  await page.getByRole('button', { name: 'New department' }).click();
  const departmentSheet = page.getByRole('dialog', { name: 'New department' });
  await expect(departmentSheet.getByLabel('Name')).toBeFocused();
  await expect(departmentSheet.getByRole('button', { name: 'Save' })).toBeDisabled();
  await departmentSheet.getByLabel('Name').fill('  Risk desk ');
  await departmentSheet
    .getByLabel('Instructions')
    .fill('Prefer conservative estimates\n\nand cite the policy.');
  await departmentSheet.getByRole('button', { name: 'Save' }).click();
  await expectToast(page, 'Department created');
  await expect(departmentSheet).toBeHidden();
  const departments = page.getByRole('table', { name: 'Departments' });
  await expect(rowOf(departments, 'Risk desk')).toContainText(
    'Prefer conservative estimates and cite the policy.',
  );

  await page.goto('/#/admin/roles');
  const roles = page.getByRole('table', { name: 'Roles' });
  await expect(rowOf(roles, 'Administrator').getByRole('cell').nth(1)).toHaveText('admin');
  await expect(rowOf(roles, 'Member').getByRole('cell').nth(1)).toHaveText('—');
  await page.getByRole('button', { name: 'New role' }).click();
  const roleSheet = page.getByRole('dialog', { name: 'New role' });
  await roleSheet.getByLabel('Name').fill('Credit analyst');
  await expect(roleSheet.getByText(/^Without tools the assistant answers/)).toBeVisible();
  const tools = roleSheet.getByRole('group', { name: 'Tools' });
  await tools.getByRole('checkbox', { name: /^kb_search/ }).check();
  await tools.getByRole('checkbox', { name: /^document_read/ }).check();
  await expect(roleSheet.getByText(/^Without tools the assistant answers/)).toHaveCount(0);
  await roleSheet.getByRole('button', { name: 'Save' }).click();
  await expectToast(page, 'Role created');
  const analyst = rowOf(roles, 'Credit analyst');
  await expect(analyst.getByText('kb_search')).toBeVisible();
  await expect(analyst.getByText('document_read')).toBeVisible();

  await page.goto('/#/admin/users');
  await page.getByRole('button', { name: 'New user' }).click();
  const newUser = page.getByRole('dialog', { name: 'New user' });
  await newUser.getByLabel('Username').fill(NORA.username);
  await newUser.getByLabel('Display name').fill(NORA.display_name);
  await newUser.getByLabel('Password').fill(NORA.password);
  await newUser.getByLabel('Role').selectOption({ label: 'Credit analyst' });
  await newUser.getByLabel('Department').selectOption({ label: 'Risk desk' });
  await newUser.getByRole('button', { name: 'Save' }).click();
  await expectToast(page, 'User created');
  await expect(newUser).toBeHidden();
  const nora = rowOf(usersTable(page), NORA.display_name);
  await expect(nora).toContainText('Risk desk');
  await expect(nora).toContainText('Credit analyst');
  await expect(nora).toContainText('never');
  await expect(page.getByText('1–4 of 4')).toBeVisible();

  // Sorting: Username starts ascending, a second click flips it, another column starts ascending again.
  expect(await listedUsernames(page)).toEqual(['bruno', 'nora', 'people-admin', 'yuki']);
  await usersTable(page).getByRole('button', { name: 'Username' }).click();
  await expect.poll(() => listedUsernames(page)).toEqual(['yuki', 'people-admin', 'nora', 'bruno']);
  await usersTable(page).getByRole('button', { name: 'Display name' }).click();
  await expect.poll(() => listedUsernames(page)).toEqual(['yuki', 'nora', 'people-admin', 'bruno']);

  const search = page.getByRole('searchbox', { name: 'Search by name or id…' });
  await search.fill('quist');
  await expect.poll(() => listedUsernames(page)).toEqual(['nora']);
  await expect(page.getByText('1–1 of 1')).toBeVisible();
  await search.fill('nobody-here');
  await expect(page.getByText('No users match “nobody-here”.')).toBeVisible();
  await search.fill('');
  await expect.poll(() => listedUsernames(page)).toHaveLength(4);

  await page.goto('/#/admin/departments');
  await expect(rowOf(departments, 'Risk desk').getByRole('cell').nth(1)).toHaveText('1');
  await page.goto('/#/admin/users');

  // A new password: the old one stops working and the account signs in with the new one.
  await rowOf(usersTable(page), NORA.display_name)
    .getByRole('button', { name: `Reset password for ${NORA.username}` })
    .click();
  const reset = page.getByRole('dialog', { name: `Reset password — ${NORA.username}` });
  await expect(reset.getByLabel('New password')).toBeFocused();
  const resetButton = reset.getByRole('button', { name: 'Reset' });
  await reset.getByLabel('New password').fill('seven c');
  await expect(resetButton).toBeDisabled();
  await reset.getByLabel('New password').fill(NORA_RESET);
  await resetButton.click();
  await expectToast(page, `Password reset for ${NORA.username}`);
  await expect(reset).toBeHidden();
  const refused = await request.post('/api/v1/auth/login', {
    data: { username: NORA.username, password: NORA.password },
  });
  expect(refused.status()).toBe(401);
  await signInElsewhere(browser, baseURL ?? '', NORA.username, NORA_RESET);
  await page.reload();
  await expect(rowOf(usersTable(page), NORA.display_name)).not.toContainText('never');

  // Edit: another display name, no department, then deactivated from the row.
  await rowOf(usersTable(page), NORA.display_name).getByRole('cell').nth(2).click();
  const editor = page.getByRole('dialog', { name: NORA.username });
  await expect(editor.getByLabel('Username')).toHaveValue(NORA.username);
  await expect(editor.getByLabel('Password')).toHaveCount(0);
  await editor.getByLabel('Display name').fill('Nora Lind');
  await editor.getByLabel('Department').selectOption({ label: 'No department' });
  await editor.getByRole('button', { name: 'Save' }).click();
  await expectToast(page, 'User updated');
  await expect(editor).toBeHidden();
  const edited = rowOf(usersTable(page), 'Nora Lind');
  await expect(edited).not.toContainText('Risk desk');
  await edited.getByRole('button', { name: 'Deactivate' }).click();
  await expectToast(page, 'User deactivated');
  await expect(edited).toContainText('inactive');
  const inactive = await request.post('/api/v1/auth/login', {
    data: { username: NORA.username, password: NORA_RESET },
  });
  expect(inactive.status()).not.toBe(200);

  // A role still held is refused; once the account is gone it deletes.
  await page.goto('/#/admin/roles');
  await rowOf(roles, 'Credit analyst').getByRole('button', { name: 'Delete Credit analyst' }).click();
  let confirm = page.getByRole('dialog', { name: 'Delete Credit analyst?' });
  await confirm.getByRole('button', { name: 'Delete' }).click();
  await expectToast(page, 'Could not delete the role', 'Users still hold this role');
  await expect(confirm).toBeVisible();
  await confirm.getByRole('button', { name: 'Cancel' }).click();

  await page.goto('/#/admin/users');
  await rowOf(usersTable(page), 'Nora Lind')
    .getByRole('button', { name: `Delete ${NORA.username}` })
    .click();
  confirm = page.getByRole('dialog', { name: `Delete ${NORA.username}?` });
  await expect(confirm).toContainText('Their conversations stay in the audit log; the account is removed.');
  await confirm.getByRole('button', { name: 'Delete' }).click();
  await expectToast(page, 'User deleted');
  await expect(rowOf(usersTable(page), 'Nora Lind')).toHaveCount(0);
  await expect(page.getByText('1–3 of 3')).toBeVisible();

  await page.goto('/#/admin/roles');
  await rowOf(roles, 'Credit analyst').getByRole('button', { name: 'Delete Credit analyst' }).click();
  await page
    .getByRole('dialog', { name: 'Delete Credit analyst?' })
    .getByRole('button', { name: 'Delete' })
    .click();
  await expectToast(page, 'Role deleted');
  await expect(rowOf(roles, 'Credit analyst')).toHaveCount(0);

  await page.goto('/#/admin/departments');
  await rowOf(departments, 'Risk desk').getByRole('cell').first().click();
  const renamed = page.getByRole('dialog', { name: 'Risk desk' });
  await renamed.getByLabel('Name').fill('Risk and audit');
  await renamed.getByLabel('Instructions').fill('   ');
  await renamed.getByRole('button', { name: 'Save' }).click();
  await expectToast(page, 'Department updated');
  await expect(rowOf(departments, 'Risk and audit')).toContainText('No instructions');
  await rowOf(departments, 'Risk and audit').getByRole('button', { name: 'Delete Risk and audit' }).click();
  await page
    .getByRole('dialog', { name: 'Delete Risk and audit?' })
    .getByRole('button', { name: 'Delete' })
    .click();
  await expectToast(page, 'Department deleted');
  await expect(page.getByText('No departments')).toBeVisible();
});

test('the last administrator keeps the role, stays active and stays an administrator', async ({ page }) => {
  test.setTimeout(120_000);
  await page.goto('/#/admin/users');
  const own = rowOf(usersTable(page), ADMIN.display_name);
  await expect(own).toContainText('Administrator');

  await own.getByRole('cell').nth(2).click();
  const sheet = page.getByRole('dialog', { name: ADMIN.username });
  await sheet.getByLabel('Role').selectOption({ label: 'Member' });
  await sheet.getByRole('button', { name: 'Save' }).click();
  await expectToast(page, 'Could not save the user', LAST_ADMINISTRATOR);
  // The sheet stays with what was chosen, for another try.
  await expect(sheet).toBeVisible();
  await expect(sheet.getByLabel('Role')).toHaveValue('member');
  await sheet.getByRole('button', { name: 'Close' }).click();
  await expect(sheet).toBeHidden();

  await own.getByRole('button', { name: 'Deactivate' }).click();
  await expectToast(page, 'Could not change the account state', LAST_ADMINISTRATOR);
  await own.getByRole('button', { name: `Delete ${ADMIN.username}` }).click();
  const confirm = page.getByRole('dialog', { name: `Delete ${ADMIN.username}?` });
  await confirm.getByRole('button', { name: 'Delete' }).click();
  await expectToast(page, 'Could not delete the user', LAST_ADMINISTRATOR);
  await expect(confirm).toBeVisible();
  await confirm.getByRole('button', { name: 'Cancel' }).click();

  await page.goto('/#/admin/roles');
  await rowOf(page.getByRole('table', { name: 'Roles' }), 'Administrator')
    .getByRole('cell')
    .first()
    .click();
  const role = page.getByRole('dialog', { name: 'Administrator' });
  const administrator = role.getByRole('switch', { name: 'Administrator' });
  await expect(administrator).toHaveAttribute('aria-checked', 'true');
  await administrator.click();
  await role.getByRole('button', { name: 'Save' }).click();
  await expectToast(page, 'Could not save the role', LAST_ADMINISTRATOR);
  await expect(role).toBeVisible();
  await role.getByRole('button', { name: 'Close' }).click();

  await page.goto('/#/admin/users');
  await expect(rowOf(usersTable(page), ADMIN.display_name)).toContainText('Administrator');
  await expect(rowOf(usersTable(page), ADMIN.display_name)).toContainText('active');
});

test('the three pages and their sheets pass the accessibility scan and fit both widths', async ({ page }) => {
  test.setTimeout(150_000);
  await page.goto('/#/admin/departments');
  await expect(page.getByText('No departments')).toBeVisible();
  await page.getByRole('button', { name: 'New department' }).click();
  const departmentSheet = page.getByRole('dialog', { name: 'New department' });
  await departmentSheet.getByLabel('Name').fill('Operations');
  await departmentSheet
    .getByLabel('Instructions')
    .fill(
      'Answer with the runbook step first, then the reason. Name the on-call rota when a change needs a second pair of eyes.',
    );
  await departmentSheet.getByRole('button', { name: 'Save' }).click();
  await expectToast(page, 'Department created');
  await expect(departmentSheet).toBeHidden();
  await expectNoSeriousViolations(page);
  await screenshotAtWidths(page, 'admin-departments');
  await page.setViewportSize(VIEWPORTS.desktop);

  await page.goto('/#/admin/roles');
  await expect(page.getByRole('table', { name: 'Roles' })).toBeVisible();
  await expectNoSeriousViolations(page);
  await screenshotAtWidths(page, 'admin-roles');
  await page.setViewportSize(VIEWPORTS.desktop);
  await page.getByRole('button', { name: 'New role' }).click();
  const roleSheet = page.getByRole('dialog', { name: 'New role' });
  await expect(roleSheet.getByRole('group', { name: 'Tools' })).toBeVisible();
  await expectNoSeriousViolations(page);
  await screenshotAtWidths(page, 'admin-role-sheet');
  await page.setViewportSize(VIEWPORTS.desktop);
  await page.keyboard.press('Escape');

  await page.goto('/#/admin/users');
  await expect(page.getByText('1–3 of 3')).toBeVisible();
  await expectNoSeriousViolations(page);
  await screenshotAtWidths(page, 'admin-users');
  await page.setViewportSize(VIEWPORTS.desktop);
  await rowOf(usersTable(page), 'Zed Bruno').getByRole('cell').nth(2).click();
  await expect(page.getByRole('dialog', { name: 'bruno' })).toContainText('Subject rights');
  await expectNoSeriousViolations(page);
  await screenshotAtWidths(page, 'admin-user-sheet');
});
