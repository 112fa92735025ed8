import { expect, test, type Page } from '@playwright/test';
import enCommon from '../i18n/en/common.json' with { type: 'json' };
import enSidebar from '../i18n/en/sidebar.json' with { type: 'json' };
import hyCommon from '../i18n/hy/common.json' with { type: 'json' };
import hySidebar from '../i18n/hy/sidebar.json' with { type: 'json' };
import ruCommon from '../i18n/ru/common.json' with { type: 'json' };
import ruSidebar from '../i18n/ru/sidebar.json' with { type: 'json' };
import { seriousViolations } from './support/page';
import { screenshotAtWidths, VIEWPORTS } from './support/screenshot';
import { resetServer, storeSignedInSession } from './support/standin';

const COMPONENTS = [
  'Button',
  'IconButton',
  'Tooltip',
  'Kbd',
  'Input',
  'Textarea',
  'Select',
  'Switch',
  'Badge',
  'Tabs',
  'Card',
  'Table',
  'Dropdown',
  'Dialog',
  'Sheet',
  'EmptyState',
  'Spinner',
];

const SAMPLES = {
  en: { common: enCommon, sidebar: enSidebar },
  ru: { common: ruCommon, sidebar: ruSidebar },
  hy: { common: hyCommon, sidebar: hySidebar },
};

/** The six sample keys' texts in one language, read from the catalogue files themselves. */
function expectedTexts(language: keyof typeof SAMPLES): string[] {
  const { common, sidebar } = SAMPLES[language];
  return [
    common.action.save,
    common.state.loading,
    sidebar.newChat,
    sidebar.nav.knowledge,
    sidebar.groups.today,
    sidebar.account.signOut,
  ];
}

async function openDesignPage(page: Page) {
  await page.addInitScript(() => sessionStorage.setItem('veyrak-splash-seen', '1'));
  await page.goto('/#/dev/ui');
  await expect(page.getByRole('heading', { level: 1, name: 'Design system' })).toBeVisible();
}

const dialogSection = (page: Page) => page.getByRole('region', { name: 'Dialog' });
const dialogOpener = (page: Page) => dialogSection(page).getByRole('button', { name: 'Rename' });

test('renders every component of the kit with the tokens and type sizes', async ({ page }) => {
  const problems: string[] = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await openDesignPage(page);
  for (const name of [...COMPONENTS, 'Colour tokens', 'Type sizes', 'Language']) {
    await expect(page.getByRole('heading', { level: 2, name, exact: true })).toBeVisible();
  }
  await expect(page.getByText('--accent', { exact: true })).toBeVisible();
  await expect(page.getByText('#8ab4f8')).toBeVisible();
  await expect(page.getByRole('switch', { name: 'Saved' }).first()).toBeVisible();
  await expect(page.getByRole('tablist').first()).toBeVisible();
  await expect(page.getByRole('table', { name: 'Language' })).toBeVisible();
  await expect(page.getByRole('status', { name: 'Loading' })).toHaveCount(3);

  await page.getByRole('button', { name: 'Save' }).last().click();
  await expect(page.getByRole('button', { name: 'Saving…' })).toHaveAttribute('aria-busy', 'true');

  const settings = page.getByRole('button', { name: 'Settings' }).first();
  await settings.hover();
  // The icon button's label already names it, so its tooltip is hidden from the accessibility tree.
  const tooltip = page.getByRole('tooltip', { includeHidden: true });
  await expect(tooltip).toHaveText('Settings');
  await page.mouse.move(0, 0);
  await expect(tooltip).toBeHidden();

  await page.getByRole('button', { name: 'Conversation actions' }).click();
  await expect(page.getByRole('menu')).toBeVisible();
  await page.getByRole('menuitem', { name: /Rename/ }).click();
  await expect(page.getByRole('menu')).toBeHidden();
  await expect(page.getByRole('button', { name: 'Conversation actions' })).toBeFocused();
  expect(problems).toEqual([]);
  await screenshotAtWidths(page, 'design-page');
});

test('the dropdown near the bottom edge opens upwards and stays inside the viewport', async ({ page }) => {
  await openDesignPage(page);
  const trigger = page.getByRole('button', { name: 'Conversation actions' });
  await trigger.scrollIntoViewIfNeeded();
  // Put the trigger 40 px above the bottom edge.
  await page.evaluate(() => {
    const button = [...document.querySelectorAll('button')].find(
      (b) => b.textContent === 'Conversation actions',
    );
    const box = button!.getBoundingClientRect();
    window.scrollBy(0, box.bottom - (window.innerHeight - 40));
  });
  await trigger.click();
  const menu = page.getByRole('menu');
  await expect(menu).toHaveAttribute('data-side', 'top');
  // Measured once its entrance animation (a slight scale) has finished.
  await menu.evaluate((element) =>
    Promise.all(element.getAnimations().map((animation) => animation.finished)),
  );
  const menuBox = (await menu.boundingBox())!;
  const triggerBox = (await trigger.boundingBox())!;
  expect(Math.round(triggerBox.y - (menuBox.y + menuBox.height))).toBe(6);
  expect(menuBox.width).toBeGreaterThanOrEqual(triggerBox.width - 0.5);
  expect(menuBox.x).toBeGreaterThanOrEqual(8);
  await page.keyboard.press('Escape');
  await expect(menu).toBeHidden();
});

test('axe finds no serious or critical violation, with the page and with a dialog open', async ({ page }) => {
  // Two scans of the whole kit page take about half a minute on a loaded machine.
  test.setTimeout(90_000);
  await openDesignPage(page);
  expect(await seriousViolations(page)).toEqual([]);
  await dialogOpener(page).click();
  const dialog = page.getByRole('dialog', { name: 'Rename' });
  await expect(dialog).toBeVisible();
  await expect(dialog.getByRole('button', { name: 'Close' })).toBeFocused();
  expect(await seriousViolations(page)).toEqual([]);
});

test('dialogs and sheets open, trap focus, close and hand focus back; bottom sheets on phones', async ({
  page,
}) => {
  await openDesignPage(page);
  const opener = dialogOpener(page);
  await opener.click();
  const dialog = page.getByRole('dialog', { name: 'Rename' });
  await expect(dialog.getByRole('button', { name: 'Close' })).toBeFocused();
  await page.keyboard.press('Shift+Tab');
  await expect(dialog.getByRole('button', { name: 'Save' })).toBeFocused();
  await page.keyboard.press('Tab');
  await expect(dialog.getByRole('button', { name: 'Close' })).toBeFocused();
  await page.screenshot({ path: 'e2e/.screenshots/design-page-dialog-1280.png' });
  await page.keyboard.press('Escape');
  await expect(dialog).toBeHidden();
  await expect(opener).toBeFocused();

  await dialogSection(page).getByRole('button', { name: 'Delete' }).click();
  const locked = page.getByRole('dialog', { name: 'Delete conversation?' });
  await expect(locked).toBeVisible();
  await page.keyboard.press('Escape');
  await page.mouse.click(5, 5);
  await expect(locked).toBeVisible();
  await locked.getByRole('button', { name: 'Cancel' }).click();
  await expect(locked).toBeHidden();

  await page.setViewportSize(VIEWPORTS.phone);
  const sheetOpener = page.getByRole('button', { name: 'Settings', exact: true }).last();
  await sheetOpener.click();
  const sheet = page.getByRole('dialog', { name: 'Settings' });
  await expect(sheet).toBeVisible();
  await page.waitForTimeout(400);
  const box = (await sheet.boundingBox())!;
  expect(Math.round(box.y + box.height)).toBe(VIEWPORTS.phone.height);
  expect(box.width).toBe(VIEWPORTS.phone.width);
  expect(box.height).toBeLessThanOrEqual(VIEWPORTS.phone.height * 0.92 + 0.5);
  await page.screenshot({ path: 'e2e/.screenshots/design-page-sheet-390.png' });
  await page.getByTestId('dialog-backdrop').click({ position: { x: 10, y: 10 } });
  await expect(sheet).toBeHidden();
});

test('the language demo switches the six sample texts to Russian and Armenian', async ({ page }) => {
  await openDesignPage(page);
  const samples = page.locator('.language-demo__keys dd');
  await expect(samples).toHaveText(expectedTexts('en'));

  await page.getByRole('button', { name: 'Русский' }).first().click();
  await expect(samples).toHaveText(expectedTexts('ru'));
  await expect(page.getByRole('button', { name: 'Русский' }).first()).toHaveAttribute('aria-pressed', 'true');
  await expect(page.getByRole('heading', { level: 1, name: 'Design system' })).toBeVisible();

  await page.getByRole('button', { name: 'Հայերեն' }).first().click();
  await expect(samples).toHaveText(expectedTexts('hy'));
  for (const [index, text] of expectedTexts('hy').entries())
    expect(text).not.toBe(expectedTexts('en')[index]);
  await screenshotAtWidths(page, 'design-page-hy');
});

test('signed in, a language the server refuses to save goes back with the refusal shown', async ({
  page,
  request,
}) => {
  await resetServer(request);
  const token = await storeSignedInSession(page, request, {
    username: 'designer',
    password: 'designer password 1',
  });
  let refuse = true;
  await page.route('**/api/v1/me/customization', (route) =>
    refuse && route.request().method() === 'PATCH'
      ? route.fulfill({ status: 503, json: { detail: 'Customization is being migrated' } })
      : route.fallback(),
  );
  await openDesignPage(page);
  const samples = page.locator('.language-demo__keys dd');
  const english = page.getByRole('button', { name: 'English' }).first();

  await page.getByRole('button', { name: 'Русский' }).first().click();
  await expect(page.getByText('Customization is being migrated')).toBeVisible();
  await expect(samples).toHaveText(expectedTexts('en'));
  await expect(english).toHaveAttribute('aria-pressed', 'true');

  refuse = false;
  await page.getByRole('button', { name: 'Русский' }).first().click();
  await expect(samples).toHaveText(expectedTexts('ru'));
  await expect
    .poll(async () => {
      const stored = await request.get('/api/v1/me/customization', {
        headers: { Authorization: `Bearer ${token}` },
      });
      return ((await stored.json()) as { preferences: { ui_language: string } }).preferences.ui_language;
    })
    .toBe('ru');
});
