import AxeBuilder from '@axe-core/playwright';
import { expect, test, type APIRequestContext, type Page } from '@playwright/test';
import { mkdtempSync, mkdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setIngestionPace } from './support/knowledge_seed';
import { screenshotAtWidths } from './support/screenshot';
import { createUser, resetServer, signInThroughApi, storeSignedInSession } from './support/standin';

const MEMBER = { username: 'mira', password: 'mira password 12', display_name: 'Mira Petrosyan' };
const ADMIN = { username: 'root', password: 'root password 123', is_admin: true };
const INSTRUCTIONS = 'Always answer with the policy number first.';

async function seriousViolations(page: Page) {
  const axe = await new AxeBuilder({ page }).include('main').analyze();
  return axe.violations.filter(
    (violation) => violation.impact === 'serious' || violation.impact === 'critical',
  );
}

/** A folder on disk for the folder picker: two readable files and one the ingest filter skips. */
function policyFolder(): string {
  const root = mkdtempSync(join(tmpdir(), 'veyrak-project-'));
  const folder = join(root, 'policies');
  mkdirSync(join(folder, 'node_modules'), { recursive: true });
  writeFileSync(join(folder, 'remote.md'), '# Remote work\n\nRemote work needs written manager approval.\n');
  writeFileSync(join(folder, 'travel.md'), '# Travel\n\nBook travel through the portal two weeks ahead.\n');
  writeFileSync(join(folder, 'node_modules', 'lib.js'), 'module.exports = 1;\n');
  return folder;
}

/** Makes a project through the "New project" dialog and waits for its page; answers its id. */
async function createProject(page: Page, name: string): Promise<string> {
  await page.goto('/#/projects');
  await page.getByRole('button', { name: 'New project' }).first().click();
  await page.getByRole('dialog', { name: 'New project' }).getByRole('textbox', { name: 'Name' }).fill(name);
  await page.keyboard.press('Enter');
  await expect(page.getByRole('heading', { level: 1 })).toContainText(name);
  return page.url().replace(/^.*#\/projects\//, '');
}

function markdownFile(name: string, line: string) {
  return { name, mimeType: 'text/markdown', buffer: Buffer.from(`# ${name}\n\n${line}\n`) };
}

/** Picks files with the project's file picker (not the folder picker). */
async function pickFiles(page: Page, files: ReturnType<typeof markdownFile>[]) {
  await page.locator('.project-files input[type="file"]:not([webkitdirectory])').setInputFiles(files);
}

async function makeFolder(page: Page, name: string) {
  const tree = page.getByRole('tree', { name: 'Files and folders' });
  await page.getByRole('button', { name: 'New folder', exact: true }).click();
  await tree.getByRole('textbox', { name: 'Folder name' }).fill(name);
  await tree.getByRole('textbox', { name: 'Folder name' }).press('Enter');
  const folder = tree.getByRole('treeitem', { name: new RegExp(`^${name}`) });
  await expect(folder).toBeVisible();
  return folder;
}

async function projectFileCount(request: APIRequestContext, token: string, id: string): Promise<number> {
  const answer = await request.get(`/api/v1/projects/${id}`, {
    headers: { Authorization: `Bearer ${token}` },
  });
  expect(answer.status(), await answer.text()).toBe(200);
  return ((await answer.json()) as { file_count: number }).file_count;
}

async function adminToken(request: APIRequestContext): Promise<string> {
  await createUser(request, ADMIN);
  return (await signInThroughApi(request, ADMIN.username, ADMIN.password)).token;
}

test.beforeEach(async ({ page, request }) => {
  await resetServer(request);
  await page.addInitScript(() => sessionStorage.setItem('veyrak-splash-seen', '1'));
});

test('a personal project: create, upload a folder, instructions, ask, recents, delete', async ({
  page,
  request,
}) => {
  test.setTimeout(180_000);
  await storeSignedInSession(page, request, MEMBER);
  await setIngestionPace(request, 300);

  await page.goto('/#/projects');
  await expect(page.getByText('No projects yet')).toBeVisible();
  await page.getByRole('button', { name: 'New project' }).first().click();
  const dialog = page.getByRole('dialog', { name: 'New project' });
  await expect(dialog.getByRole('textbox', { name: 'Name' })).toBeFocused();
  await expect(dialog.getByRole('combobox', { name: 'Sharing' })).toHaveCount(0);
  await dialog.getByRole('textbox', { name: 'Name' }).fill('Basel III Rollout');
  await dialog.getByRole('textbox', { name: 'Description' }).fill('Capital rules and the plan to meet them.');
  await screenshotAtWidths(page, 'projects-dialog');
  await page.setViewportSize({ width: 1280, height: 800 });
  await dialog.getByRole('button', { name: 'Create project' }).click();
  await expect(page).toHaveURL(/#\/projects\/[^/]+$/);
  const projectAddress = page.url();
  await expect(page.getByRole('heading', { level: 1 })).toContainText('Basel III Rollout');
  await expect(page.getByRole('heading', { level: 1 })).toContainText('Personal');

  // The folder picker: the skipped file is named in the summary, the others turn ready by polling.
  await page.locator('.project-files input[type="file"][webkitdirectory]').setInputFiles(policyFolder());
  await expect(page.getByText('Added 2 file(s)')).toBeVisible({ timeout: 20_000 });
  await expect(page.getByText('Skipped 1 file(s) — why?')).toBeVisible();
  const tree = page.getByRole('tree', { name: 'Files and folders' });
  await tree.getByRole('treeitem', { name: /^policies/ }).click();
  const remote = tree.getByRole('treeitem').filter({ hasText: 'remote.md' });
  await expect(remote.getByRole('img', { name: /^Ready · / })).toBeVisible({ timeout: 30_000 });
  await expect(
    tree
      .getByRole('treeitem')
      .filter({ hasText: 'travel.md' })
      .getByRole('img', { name: /^Ready · / }),
  ).toBeVisible({ timeout: 30_000 });

  // Instructions: open only once there are some.
  const instructions = page.getByRole('button', { name: /Project instructions/ });
  await expect(instructions).toHaveAttribute('aria-expanded', 'false');
  await instructions.click();
  await page.getByRole('textbox', { name: 'Project instructions' }).fill(`  ${INSTRUCTIONS}  `);
  await page.getByRole('button', { name: 'Save', exact: true }).click();
  await expect(page.getByText('Instructions saved')).toBeVisible();
  await expect(instructions).toContainText(INSTRUCTIONS);

  await screenshotAtWidths(page, 'projects-page');
  await page.setViewportSize({ width: 1280, height: 800 });
  expect(await seriousViolations(page)).toEqual([]);

  // Asking in the project starts a conversation in it and opens that conversation.
  const composer = page.getByRole('textbox', { name: 'Message' });
  await composer.fill('Who approves remote work?');
  await composer.press('Enter');
  await expect(page).toHaveURL(/#\/chat\/[^/]+$/);
  const conversationAddress = page.url();
  await expect(page.getByText('Searched project')).toBeVisible({ timeout: 20_000 });
  const chip = page.getByRole('button', { name: 'Open remote.md' }).first();
  await expect(chip).toBeVisible({ timeout: 20_000 });
  await chip.click();
  const viewer = page.getByRole('dialog', { name: 'remote.md' });
  await expect(viewer).toContainText('Remote work needs written manager approval.');
  await page.keyboard.press('Escape');
  await expect(viewer).toHaveCount(0);

  // The project's instructions travel with every turn of its conversations.
  const composerInChat = page.getByRole('textbox', { name: 'Message' });
  await composerInChat.fill('What are your instructions?');
  await page.getByRole('button', { name: 'Send message' }).click();
  await expect(page.getByRole('article', { name: 'Answer' }).last()).toContainText(INSTRUCTIONS, {
    timeout: 20_000,
  });

  await page.goto(projectAddress);
  const recents = page.getByRole('region', { name: 'Recents' });
  await expect(recents.getByRole('link')).toHaveCount(1);
  await expect(recents.getByRole('link').first()).toHaveAttribute(
    'href',
    conversationAddress.replace(/^.*#/, '#'),
  );

  await page.goto('/#/projects');
  await expect(page.getByRole('button', { name: 'Open Basel III Rollout' })).toContainText('2 files');
  await screenshotAtWidths(page, 'projects-list');
  await page.setViewportSize({ width: 1280, height: 800 });
  expect(await seriousViolations(page)).toEqual([]);

  // Deleting the project keeps its conversation, now outside any project.
  await page.goto(projectAddress);
  await page.getByRole('button', { name: 'Delete project' }).click();
  const confirm = page.getByRole('dialog', { name: 'Delete project' });
  await expect(confirm).toContainText('Conversations are kept but unfiled.');
  await confirm.getByRole('button', { name: 'Delete', exact: true }).click();
  await expect(page.getByText('Project deleted')).toBeVisible();
  await expect(page).toHaveURL(/#\/projects$/);
  await expect(page.getByText('No projects yet')).toBeVisible();
  const sidebar = page.getByRole('complementary');
  await expect(sidebar.getByRole('heading', { name: 'Projects' })).toHaveCount(0);
  await expect(sidebar.locator(`a[href="${conversationAddress.replace(/^.*#/, '#')}"]`)).toBeVisible();
});

test('an administrator shares a project with a department: its member sees it, another user does not', async ({
  page,
  request,
  browser,
}) => {
  test.setTimeout(120_000);
  const token = await adminToken(request);
  const auth = { Authorization: `Bearer ${token}` };
  const department = await request.post('/api/v1/admin/departments', {
    headers: auth,
    data: { name: 'Risk' },
  });
  expect(department.status(), await department.text()).toBe(201);
  const { id: departmentId } = (await department.json()) as { id: string };
  const member = await createUser(request, { username: 'rita', password: 'rita password 123' });
  const joined = await request.patch(`/api/v1/admin/users/${String(member.id)}`, {
    headers: auth,
    data: { department_id: departmentId },
  });
  expect(joined.status(), await joined.text()).toBe(200);
  await createUser(request, { username: 'otto', password: 'otto password 123' });

  const session = await signInThroughApi(request, ADMIN.username, ADMIN.password);
  await page.addInitScript(
    (state) => localStorage.setItem('veyrak-session', JSON.stringify({ state, version: 0 })),
    { url: '', token: session.token, user: session.user, mustChangePassword: false, idleMinutes: 0 },
  );
  await page.goto('/#/projects');
  await page.getByRole('button', { name: 'New project' }).first().click();
  const dialog = page.getByRole('dialog', { name: 'New project' });
  const sharing = dialog.getByRole('combobox', { name: 'Sharing' });
  await expect(sharing).toHaveValue('');
  await expect(
    dialog.getByText('Shared projects are visible to everyone in the chosen department.'),
  ).toBeVisible();
  await sharing.selectOption({ label: 'Shared with Risk' });
  await dialog.getByRole('textbox', { name: 'Name' }).fill('Stress tests');
  await dialog.getByRole('textbox', { name: 'Name' }).press('Enter');
  await expect(page.getByRole('heading', { level: 1 })).toContainText('Shared');

  const seenBy = async (username: string, password: string) => {
    const other = await signInThroughApi(request, username, password);
    const answer = await request.get('/api/v1/projects', {
      headers: { Authorization: `Bearer ${other.token}` },
    });
    expect(answer.status()).toBe(200);
    return ((await answer.json()) as { items: { name: string }[] }).items.map((item) => item.name);
  };
  expect(await seenBy('rita', 'rita password 123')).toEqual(['Stress tests']);
  expect(await seenBy('otto', 'otto password 123')).toEqual([]);

  // The member's own list shows the shared card.
  const context = await browser.newContext();
  const memberPage = await context.newPage();
  const rita = await signInThroughApi(request, 'rita', 'rita password 123');
  await memberPage.addInitScript(
    (state) => {
      sessionStorage.setItem('veyrak-splash-seen', '1');
      localStorage.setItem('veyrak-session', JSON.stringify({ state, version: 0 }));
    },
    { url: '', token: rita.token, user: rita.user, mustChangePassword: false, idleMinutes: 0 },
  );
  await memberPage.goto('/#/projects');
  await expect(memberPage.getByRole('button', { name: 'Open Stress tests' })).toContainText('Shared');
  await context.close();
});

test('project folders: create, rename, move a file by dragging and a folder through the dialog, delete with counts', async ({
  page,
  request,
}) => {
  test.setTimeout(120_000);
  await storeSignedInSession(page, request, MEMBER);
  await setIngestionPace(request, 50);
  await createProject(page, 'Tree');

  await pickFiles(page, [markdownFile('loose.md', 'A file at the top level.')]);
  await expect(page.getByText('Added 1 file(s)')).toBeVisible({ timeout: 20_000 });
  const tree = page.getByRole('tree', { name: 'Files and folders' });
  const loose = tree.getByRole('treeitem').filter({ hasText: 'loose.md' });
  await expect(loose.getByRole('img', { name: /^Ready · / })).toBeVisible({ timeout: 20_000 });

  const drafts = await makeFolder(page, 'Drafts');
  await makeFolder(page, 'Archive');
  await drafts.hover();
  await drafts.getByRole('button', { name: 'Rename Drafts' }).click();
  await tree.getByRole('textbox', { name: 'Folder name' }).fill('Working');
  await tree.getByRole('textbox', { name: 'Folder name' }).press('Enter');
  const working = tree.getByRole('treeitem', { name: /^Working/ });
  await expect(working).toBeVisible();

  await loose.dragTo(working);
  await expect(page.getByText('Moved').first()).toBeVisible();
  await expect(working).toContainText('1');

  const archive = tree.getByRole('treeitem', { name: /^Archive/ });
  await archive.hover();
  await archive.getByRole('button', { name: 'Move Archive…' }).click();
  const move = page.getByRole('dialog', { name: 'Move to…' });
  await move.getByRole('treeitem', { name: /^Working/ }).click();
  await move.getByRole('button', { name: 'Move', exact: true }).click();
  await expect(move).toHaveCount(0);

  await working.hover();
  await working.getByRole('button', { name: 'Delete folder Working' }).click();
  const remove = page.getByRole('dialog', { name: 'Delete “Working”?' });
  await expect(remove).toContainText('The subfolders and 1 file(s) go with it');
  await remove.getByRole('button', { name: 'Delete', exact: true }).click();
  await expect(page.getByText('Deleted 2 folder(s) and 1 file(s)')).toBeVisible();
  await expect(page.getByText('No files yet')).toBeVisible();
});

test('cancelling a project upload midway: the batch in flight and the ones after it are not stored', async ({
  page,
  request,
}) => {
  test.setTimeout(120_000);
  const token = await storeSignedInSession(page, request, MEMBER);
  const id = await createProject(page, 'Cancelled upload');

  // 60 files travel as a batch of 50 and a batch of 10; the second is held until the cancel has aborted it, so
  // the cancel always lands while a batch is in flight.
  let batches = 0;
  let release: () => void = () => undefined;
  const cancelled = new Promise<void>((resolve) => (release = resolve));
  await page.route(`**/api/v1/projects/${id}/files`, async (route) => {
    if (route.request().method() !== 'POST') return route.fallback();
    batches += 1;
    if (batches === 1) return route.fallback();
    await cancelled;
    return route.abort().catch(() => undefined);
  });
  await pickFiles(
    page,
    Array.from({ length: 60 }, (_, index) =>
      markdownFile(`note-${String(index + 1)}.md`, `Note ${String(index)}.`),
    ),
  );
  const bar = page.locator('.project-files .folder-tree__upload');
  await expect(bar).toContainText('50/60 · skipped 0', { timeout: 20_000 });
  await expect.poll(() => batches).toBe(2);
  await bar.getByRole('button', { name: 'Cancel' }).click();
  release();

  await expect(page.getByText('Upload cancelled')).toBeVisible();
  await expect(bar).toHaveCount(0);
  await expect(page.getByText(/^Added \d+ file\(s\)/)).toHaveCount(0);
  expect(batches).toBe(2);
  expect(await projectFileCount(request, token, id)).toBe(50);
  const tree = page.getByRole('tree', { name: 'Files and folders' });
  await expect(tree.getByRole('treeitem').filter({ hasText: 'note-50.md' })).toHaveCount(1);
  await expect(tree.getByRole('treeitem').filter({ hasText: 'note-51.md' })).toHaveCount(0);
});

test('deleting a project folder: keeping the contents moves them up one level, the cascade takes them', async ({
  page,
  request,
}) => {
  test.setTimeout(120_000);
  const token = await storeSignedInSession(page, request, MEMBER);
  await setIngestionPace(request, 20);
  const id = await createProject(page, 'Folders');
  const tree = page.getByRole('tree', { name: 'Files and folders' });

  const outer = await makeFolder(page, 'Outer');
  await outer.hover();
  await outer.getByRole('button', { name: /^New folder/ }).click();
  await tree.getByRole('textbox', { name: 'Folder name' }).fill('Inner');
  await tree.getByRole('textbox', { name: 'Folder name' }).press('Enter');
  const inner = tree.getByRole('treeitem', { name: /^Inner/ });
  await expect(inner).toBeVisible();
  await inner.click();
  await expect(inner).toHaveAttribute('aria-expanded', 'true');
  // The file picker puts files at the top level; a drag takes this one two levels down.
  await pickFiles(page, [markdownFile('kept.md', 'Kept after its folder goes.')]);
  await expect(page.getByText('Added 1 file(s)')).toBeVisible({ timeout: 20_000 });
  const kept = tree.getByRole('treeitem').filter({ hasText: 'kept.md' });
  await kept.dragTo(inner);
  await expect(inner).toContainText('1');
  await expect(outer).toHaveAttribute('aria-level', '1');
  await expect(kept).toHaveAttribute('aria-level', '3');

  await inner.hover();
  await inner.getByRole('button', { name: 'Delete folder Inner' }).click();
  const keepDialog = page.getByRole('dialog', { name: 'Delete “Inner”?' });
  await keepDialog.getByRole('radio', { name: /Keep the contents/ }).check();
  await expect(keepDialog).toContainText('Its subfolders and 1 file(s) move up to the parent');
  // A refused first try leaves the dialog open with the focus back on its button, ready for another.
  await page.route(
    (url) => url.pathname.includes('/folders/') && url.searchParams.get('mode') === 'reparent',
    (route) => route.fulfill({ status: 500, json: { detail: 'Disk is busy' } }),
    { times: 1 },
  );
  const confirmDelete = keepDialog.getByRole('button', { name: 'Delete', exact: true });
  await confirmDelete.click();
  await expect(page.getByText('Disk is busy')).toBeVisible();
  await expect(confirmDelete).toBeEnabled();
  await expect(confirmDelete).toBeFocused();
  await confirmDelete.click();
  await expect(page.getByText('Folder deleted; 0 folder(s) and 1 file(s) moved up')).toBeVisible();
  await expect(inner).toHaveCount(0);
  await expect(kept).toHaveAttribute('aria-level', '2');
  await expect(outer).toContainText('1');
  expect(await projectFileCount(request, token, id)).toBe(1);

  await outer.hover();
  await outer.getByRole('button', { name: 'Delete folder Outer' }).click();
  const cascade = page.getByRole('dialog', { name: 'Delete “Outer”?' });
  await expect(cascade.getByRole('radio', { name: /Delete everything inside/ })).toBeChecked();
  await cascade.getByRole('button', { name: 'Delete', exact: true }).click();
  await expect(page.getByText('Deleted 1 folder(s) and 1 file(s)')).toBeVisible();
  await expect(page.getByText('No files yet')).toBeVisible();
  expect(await projectFileCount(request, token, id)).toBe(0);
});
