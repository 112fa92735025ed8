import { expect, test, type APIRequestContext, type Page } from '@playwright/test';
import { seriousViolations, skipSplash } from './support/page';
import { screenshotAtWidths, VIEWPORTS } from './support/screenshot';
import { resetServer, storeSignedInSession } from './support/standin';

const READER = { username: 'reader', password: 'reader password 1' };

async function signInWithLanguage(page: Page, request: APIRequestContext, language: string) {
  const token = await storeSignedInSession(page, request, READER);
  const answer = await request.patch('/api/v1/me/customization', {
    data: { preferences: { ui_language: language } },
    headers: { Authorization: `Bearer ${token}` },
  });
  expect(answer.status()).toBe(200);
}

const contents = (page: Page) => page.getByRole('navigation', { name: 'On this page' });

test.beforeEach(async ({ page, request }) => {
  await resetServer(request);
  await skipSplash(page);
});

test('the contents follow a jump without lighting up the sections passed, and "Back to top" returns', async ({
  page,
  request,
}) => {
  await storeSignedInSession(page, request, READER);
  await page.setViewportSize(VIEWPORTS.desktop);
  await page.goto('/#/guide');
  const current = contents(page).locator('[aria-current="location"]');
  await expect(current).toHaveText('What is Veyrak Pro');
  await expect(page.getByRole('button', { name: 'Back to top' })).toHaveCount(0);
  expect(await seriousViolations(page, 'main')).toEqual([]);
  await screenshotAtWidths(page, 'guide-top');
  await page.setViewportSize(VIEWPORTS.desktop);

  // Every entry that is marked current, in order, from the click on. The contents come back after the phone
  // width only once the layout has answered the wider window.
  await expect(contents(page).locator('ol')).toBeVisible();
  await page.evaluate(() => {
    const marked: string[] = [];
    (window as unknown as { marked: string[] }).marked = marked;
    new MutationObserver(() => {
      const entry = document.querySelector('nav [aria-current="location"]');
      if (entry && entry.textContent !== marked.at(-1)) marked.push(entry.textContent ?? '');
    }).observe(document.querySelector('.guide-contents__list')!, { subtree: true, attributes: true });
  });
  await contents(page).getByRole('link', { name: 'Privacy & audit' }).click();
  await expect(current).toHaveText('Privacy & audit');
  await expect(page).toHaveURL(/#\/guide$/);
  const back = page.getByRole('button', { name: 'Back to top' });
  await expect(back).toBeVisible();
  // Long enough for the smooth scroll to finish and for any tracking it might set off.
  await page.waitForTimeout(1500);
  expect(await page.evaluate(() => (window as unknown as { marked: string[] }).marked)).toEqual([
    'Privacy & audit',
  ]);
  await screenshotAtWidths(page, 'guide-end');
  await page.setViewportSize(VIEWPORTS.desktop);

  await back.click();
  await expect(current).toHaveText('What is Veyrak Pro');
  await expect(back).toHaveCount(0);
  await expect
    .poll(() => page.locator('.guide__scroller').evaluate((element) => element.scrollTop))
    .toBeLessThan(50);
});

test('narrow windows have no contents; the sections and "Back to top" still work', async ({
  page,
  request,
}) => {
  await storeSignedInSession(page, request, READER);
  await page.setViewportSize({ width: 900, height: 800 });
  await page.goto('/#/guide');
  await expect(page.getByRole('heading', { name: 'Privacy & audit' })).toBeAttached();
  await expect(page.getByRole('navigation', { name: 'On this page' })).toHaveCount(0);
  await page.getByRole('heading', { name: 'Roles & departments' }).scrollIntoViewIfNeeded();
  const back = page.getByRole('button', { name: 'Back to top' });
  await expect(back).toBeVisible();
  await back.click();
  await expect(back).toHaveCount(0);
});

for (const [language, title, terms] of [
  ['ru', 'Руководство', ['У вас на площадке', 'Ничего не уходит наружу', 'Контроль остаётся за вами']],
  ['hy', 'Ուղեցույց', ['Ձեր տարածքում', 'Ոչինչ դուրս չի գալիս', 'Վերահսկողությունը ձերն է']],
] as const) {
  test(`in ${language} every text, lists included, comes from that language`, async ({ page, request }) => {
    await signInWithLanguage(page, request, language);
    await page.goto('/#/guide');
    await expect(page.getByRole('heading', { name: title, level: 1 })).toBeVisible();
    await expect(page.locator('#what dt')).toHaveText([...terms]);
    await expect(page.locator('#chatting .guide-section__paragraph')).toHaveCount(3);
    await expect(page.locator('#tools dt')).toHaveCount(3);
    await expect(page.getByText('What is Veyrak Pro')).toHaveCount(0);
    await screenshotAtWidths(page, `guide-${language}`);
  });
}
