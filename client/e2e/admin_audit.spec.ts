// The audit log against the stand-in: failed sign-ins in the log with filters that survive a reload, an entry
// opened in its sheet, and the chain verified intact.
import { expect, test, type Page } from '@playwright/test';
import { seriousViolations, skipSplash } from './support/page';
import { screenshotAtWidths, VIEWPORTS } from './support/screenshot';
import { createUser, resetServer, storeSignedInSession } from './support/standin';

const ADMIN = { username: 'audit-admin', password: 'audit admin password', is_admin: true };
const READER = { username: 'reader', password: 'reader password 1' };

async function expectNoSeriousViolations(page: Page) {
  for (const viewport of Object.values(VIEWPORTS)) {
    await page.setViewportSize(viewport);
    expect(await seriousViolations(page), `at ${viewport.width} px`).toEqual([]);
  }
  await page.setViewportSize(VIEWPORTS.desktop);
}

test.beforeEach(async ({ page, request }) => {
  await resetServer(request);
  await skipSplash(page);
  await storeSignedInSession(page, request, ADMIN);
  await createUser(request, READER);
});

test('the audit log shows failed sign-ins, keeps its filters over a reload and verifies the chain', async ({
  page,
  request,
}) => {
  test.setTimeout(90_000);
  for (let attempt = 0; attempt < 2; attempt++) {
    const refused = await request.post('/api/v1/auth/login', {
      data: { username: READER.username, password: 'not the password' },
    });
    expect(refused.status()).toBe(401);
  }

  await page.goto('/#/admin/audit');
  await expect(page.getByRole('table', { name: 'Audit log' })).toBeVisible();
  await page.getByLabel('Kind').selectOption('login_failed');
  await expect(page).toHaveURL(/kind=login_failed/);
  const rows = page.getByRole('table', { name: 'Audit log' }).locator('tbody tr');
  await expect(rows).toHaveCount(2);
  await expect(rows.first().getByText('login_failed')).toBeVisible();

  await page.reload();
  await expect(page.getByLabel('Kind')).toHaveValue('login_failed');
  await expect(rows).toHaveCount(2);
  await expect(page.getByText('1–2 of 2')).toBeVisible();

  await rows.first().click();
  const sheet = page.getByRole('dialog', { name: 'login_failed' });
  await expect(sheet.getByText('Entry id')).toBeVisible();
  await sheet.getByRole('button', { name: 'Close' }).click();

  await expect(page.getByText('Not verified in this session.')).toBeVisible();
  await page.getByRole('button', { name: 'Verify chain' }).click();
  await expect(page.getByText(/^Chain intact — \d+ entries checked\.$/)).toBeVisible();
  await expect(page.getByText('Last hash')).toBeVisible();

  await screenshotAtWidths(page, 'admin-audit');
  await expectNoSeriousViolations(page);
});
