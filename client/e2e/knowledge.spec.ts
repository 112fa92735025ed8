import AxeBuilder from '@axe-core/playwright';
import { expect, test, type Page } from '@playwright/test';
import { readFile } from 'node:fs/promises';
import { pdfWithPages, seedKnowledgeBase, setIngestionPace } from './support/knowledge_seed';
import { screenshotAtWidths } from './support/screenshot';
import { createUser, resetServer, storeSignedInSession } from './support/standin';

const READER = { username: 'reader', password: 'reader password 1' };
const POLICY_PDF = pdfWithPages(['Welcome to the handbook', 'Remote work needs written manager approval']);
const CSV = 'team,seats\nplatform,12\nresearch,7\n';

async function seriousViolations(page: Page) {
  const axe = await new AxeBuilder({ page }).include('main').analyze();
  return axe.violations.filter(
    (violation) => violation.impact === 'serious' || violation.impact === 'critical',
  );
}

test.beforeEach(async ({ page, request }) => {
  await resetServer(request);
  await page.addInitScript(() => sessionStorage.setItem('veyrak-splash-seen', '1'));
});

test('a collection fills by polling alone, searches, opens ready documents and downloads the same bytes', async ({
  page,
  request,
}) => {
  test.setTimeout(150_000);
  await storeSignedInSession(page, request, READER);
  // Slow enough that the first list still holds documents in progress.
  await setIngestionPace(request, 1500);
  const id = await seedKnowledgeBase(
    request,
    { name: 'Company policies', description: 'Handbooks and rules everyone follows.', readers: ['reader'] },
    [
      { path: 'Policies/HR/handbook.pdf', content: POLICY_PDF },
      { path: 'Policies/security.md', content: '# Security\n\nLock your screen when you leave the desk.' },
      { path: 'teams.csv', content: CSV },
    ],
  );

  await page.goto('/#/knowledge');
  const card = page.locator('.kb-card').filter({ hasText: 'Company policies' });
  await expect(card).toContainText('3 docs');
  await expect(card).toContainText('Handbooks and rules everyone follows.');

  await card.click();
  await expect(page).toHaveURL(new RegExp(`#/knowledge/${id}$`));
  const header = page.getByRole('heading', { level: 1 });
  await expect(header).toContainText('Company policies');
  await expect(header).toContainText('Indexing');
  const tree = page.getByRole('tree', { name: 'Documents and folders' });
  const csvRow = tree.getByRole('treeitem').filter({ hasText: 'teams.csv' });
  // Not ready yet: no activation, the tooltip says why.
  await expect(csvRow).toHaveAttribute('title', 'teams.csv — a preview opens once processing has finished');
  await expect(csvRow.getByText(/Queued|Parsing|Embedding/)).toBeVisible();
  await setIngestionPace(request, 200);
  await expect(csvRow.getByText('Ready')).toBeVisible({ timeout: 20_000 });
  await expect(csvRow).toHaveAttribute('title', 'Open teams.csv');
  // The worker takes documents in upload order, so the spreadsheet settling leaves nothing in progress, and the
  // header, read from the collection list, has to follow without a reload.
  await expect(header).toContainText('Ready');
  await expect(header).not.toContainText('Indexing');

  await tree.getByRole('treeitem', { name: /^Policies/ }).click();
  await tree.getByRole('treeitem', { name: /^HR/ }).click();
  const pdfRow = tree.getByRole('treeitem').filter({ hasText: 'handbook.pdf' });
  await expect(pdfRow.getByText('Ready')).toBeVisible({ timeout: 20_000 });
  await screenshotAtWidths(page, 'knowledge-collection');
  await page.setViewportSize({ width: 1280, height: 800 });
  expect(await seriousViolations(page)).toEqual([]);

  const search = page.getByRole('textbox', { name: 'Retrieval check' });
  await search.fill('manager approval');
  await search.press('Enter');
  const hit = page.locator('.kb-hit').first();
  await expect(hit.locator('.kb-hit__location')).toHaveText('Policies/HR · p.2');
  await expect(hit.locator('.kb-hit__score')).toHaveText(/^0\.\d{3}$/);
  await expect(hit).toContainText('Remote work needs written manager approval');
  await search.fill('zebra xylophone');
  await page.getByRole('button', { name: 'Search', exact: true }).click();
  await expect(page.getByText('No matches')).toBeVisible();
  await expect(page.getByText('Nothing in this knowledge base matched “zebra xylophone”.')).toBeVisible();

  const downloadPromise = page.waitForEvent('download');
  await csvRow.hover();
  await csvRow.getByRole('button', { name: 'Download teams.csv' }).click();
  const download = await downloadPromise;
  expect((await readFile(await download.path())).toString()).toBe(CSV);

  await csvRow.click();
  await expect(page.getByRole('dialog').or(page.locator('.document-overlay'))).toContainText('platform');
});

test('the list grid and its empty state', async ({ page, request }) => {
  test.setTimeout(90_000);
  await storeSignedInSession(page, request, READER);
  await seedKnowledgeBase(request, { name: 'Unread', readers: [] }, []);
  await page.goto('/#/knowledge');
  await expect(page.getByText('No knowledge bases yet')).toBeVisible();
  await setIngestionPace(request, 0);
  for (const name of ['Engineering notes', 'Sales playbooks']) {
    expect(
      (
        await request.post('/api/v1/_test/kb', {
          data: { name, description: `${name} for the whole team.`, readers: ['reader'] },
        })
      ).status(),
    ).toBe(201);
  }
  await page.reload();
  await expect(page.locator('.kb-card')).toHaveCount(2);
  await screenshotAtWidths(page, 'knowledge-list');
  await page.setViewportSize({ width: 1280, height: 800 });
  expect(await seriousViolations(page)).toEqual([]);
});

test('a base the user may not read shows the fallback title and the refused search', async ({
  page,
  request,
}) => {
  await createUser(request, { username: 'owner', password: 'owner password 1' });
  const id = await seedKnowledgeBase(request, { name: 'Board minutes', readers: ['owner'] }, []);
  await storeSignedInSession(page, request, READER);
  await page.goto(`/#/knowledge/${id}`);
  await expect(page.getByRole('heading', { level: 1 })).toHaveText('Knowledge base');
  await expect(page.getByText('Documents available to you for retrieval.')).toBeVisible();
  await expect(page.getByText('No documents')).toBeVisible();
  const search = page.getByRole('textbox', { name: 'Retrieval check' });
  await expect(search).toHaveAttribute('placeholder', 'Search this knowledge base…');
  await search.fill('minutes');
  await search.press('Enter');
  await expect(page.getByText('Search failed')).toBeVisible();
  await expect(page.getByText('You may not read this knowledge base.')).toBeVisible();
});
