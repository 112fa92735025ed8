// The document viewer against the real stand-in: every kind from real files, in the overlay and on its own
// page, PDF paging and zoom, truncation warnings, the isolation of native HTML (through its ticket and inline),
// and the texts of documents that are gone or of unknown sources.
import { expect, test, type APIRequestContext, type Page } from '@playwright/test';
import { readFile } from 'node:fs/promises';
import { pdfDocument, PROBE_PAGE, wordDocument, workbook } from './support/document_fixtures';
import { framedDocumentViolations, seriousViolations, skipSplash } from './support/page';
import { screenshotAtWidths, VIEWPORTS } from './support/screenshot';
import { resetServer, storeSignedInSession } from './support/standin';

const USER = { username: 'reader', password: 'reader password 1' };
const auth = (token: string) => ({ Authorization: `Bearer ${token}` });

interface TextFile {
  id: string;
  filename: string;
  content: string;
}

const longCsv = ['n,square', ...Array.from({ length: 1100 }, (_, index) => `${index},${index * index}`)].join(
  '\n',
);

const TEXT_FILES: Record<string, TextFile> = {
  markdown: { id: 'notes/q1 plan', filename: 'notes.md', content: '# Plan\n\nShip **the viewer**.\n' },
  html: { id: 'probe', filename: 'probe.html', content: PROBE_PAGE },
  text: { id: 'readme', filename: 'readme.txt', content: 'Plain words\nsecond line\n' },
  big: { id: 'big', filename: 'big.txt', content: 'x'.repeat(300 * 1024) },
  code: { id: 'code', filename: 'main.py', content: 'def hello():\n    return "hi"\n' },
  table: { id: 'people', filename: 'people.csv', content: 'name,city\nAnn,Yerevan\nBoris,Moscow\n' },
  longTable: { id: 'long', filename: 'long.csv', content: longCsv },
  json: { id: 'data', filename: 'data.json', content: '{"a":[1,2],"b":{"c":true}}' },
  badJson: { id: 'bad', filename: 'bad.json', content: '{"a": oops' },
  svg: {
    id: 'logo',
    filename: 'logo.svg',
    content:
      '<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80"><rect width="120" height="80" fill="#6E8BFF"/></svg>',
  },
};

/** Writes the text files through one scripted answer of the demo stand-in; returns the conversation id. */
async function writeTextFiles(request: APIRequestContext, token: string, files: TextFile[]): Promise<string> {
  const created = await request.post('/api/v1/conversations', { data: {}, headers: auth(token) });
  const conversationId = ((await created.json()) as { id: string }).id;
  const event = (type: string, data: unknown) => ({
    raw: `event: ${type}\ndata: ${JSON.stringify(data)}\n\n`,
  });
  const blocks = files.flatMap((file, index) => [
    event('tool_call_start', {
      tool_call_id: `t${index}`,
      name: 'file_create',
      arguments: { filename: file.filename, content: file.content },
    }),
    event('tool_call_end', {
      tool_call_id: `t${index}`,
      status: 'done',
      result: { files: [{ id: file.id, filename: file.filename }] },
    }),
  ]);
  blocks.push(event('text_delta', { delta: 'Here are the files.' }), event('message_end', {}));
  const scripted = await request.post('/api/v1/_test/chat-script', {
    data: { conversation_id: conversationId, blocks },
  });
  expect(scripted.status(), await scripted.text()).toBe(204);
  const chat = await request.post('/api/v1/chat', {
    data: { conversation_id: conversationId, content: 'write the files' },
    headers: auth(token),
  });
  expect(chat.status()).toBe(200);
  return conversationId;
}

async function uploadAttachment(
  request: APIRequestContext,
  token: string,
  name: string,
  mimeType: string,
  buffer: Buffer,
): Promise<string> {
  const answer = await request.post('/api/v1/attachments', {
    multipart: { file: { name, mimeType, buffer } },
    headers: auth(token),
  });
  expect(answer.status(), await answer.text()).toBe(201);
  return ((await answer.json()) as { id: string }).id;
}

const overlay = (page: Page) => page.getByRole('dialog');

async function openFromChat(page: Page, conversationId: string, filename: string) {
  await page.goto(`/#/chat/${conversationId}`);
  await page
    .getByRole('button', { name: `Open ${filename}` })
    .first()
    .click();
  await expect(overlay(page)).toBeVisible();
}

async function closeOverlay(page: Page) {
  await overlay(page).getByRole('button', { name: 'Close' }).click();
  await expect(overlay(page)).toBeHidden();
  // Its viewer stays drawn (out of reach) until the closing animation has played.
  await expect(page.locator('.viewer-overlay')).toHaveCount(0);
}

// Each test takes several full-page screenshots and an accessibility scan; the PDF ones load the PDF library.
test.describe.configure({ timeout: 90_000 });

let token = '';

test.beforeEach(async ({ page, request }) => {
  await resetServer(request);
  token = await storeSignedInSession(page, request, USER);
  await skipSplash(page);
});

const TEXT_CASES: [TextFile, string, (page: Page) => Promise<void>][] = [
  [TEXT_FILES.markdown!, 'Markdown', (p) => expect(p.getByRole('heading', { name: 'Plan' })).toBeVisible()],
  [TEXT_FILES.text!, 'Text', (p) => expect(p.getByText('second line')).toBeVisible()],
  [TEXT_FILES.code!, 'Code', (p) => expect(p.getByText('PYTHON')).toBeVisible()],
  [TEXT_FILES.table!, 'Table', (p) => expect(p.getByRole('cell', { name: 'Yerevan' })).toBeVisible()],
  [TEXT_FILES.json!, 'JSON', (p) => expect(p.getByText('"c": true')).toBeVisible()],
  [TEXT_FILES.badJson!, 'JSON', (p) => expect(p.getByText('{"a": oops')).toBeVisible()],
  [TEXT_FILES.svg!, 'Image', (p) => expect(p.getByRole('button', { name: 'Actual size' })).toBeVisible()],
];

for (const [file, badge, shows] of TEXT_CASES) {
  test(`${file.filename} opens in the overlay and on its own page`, async ({ page, request }) => {
    const conversationId = await writeTextFiles(request, token, [file]);
    await openFromChat(page, conversationId, file.filename);
    await expect(overlay(page).locator('.kit-badge')).toHaveText(badge);
    await shows(page);
    await screenshotAtWidths(page, `viewer-overlay-${file.filename}`);
    await page.setViewportSize(VIEWPORTS.desktop);
    expect(await seriousViolations(page)).toEqual([]);
    await closeOverlay(page);

    await page.goto(`/#/viewer/files/${encodeURIComponent(file.id)}`);
    await expect(page.locator('.viewer-header .kit-badge')).toHaveText(badge);
    await shows(page);
    await expect(page).toHaveTitle(file.filename);
    await screenshotAtWidths(page, `viewer-page-${file.filename}`);
  });
}

// The PDF library and its worker (about 1.5 MB) load on first use; on a busy machine that takes seconds.
const PDF_LOAD = { timeout: 30_000 };

// Images made by the browser itself, so every format is a real one.
const CLIP = { x: 0, y: 0, width: 64, height: 48 };

// Drawn in a blank page of its own, so the test's page opens straight at the viewer rather than changing the
// address of a client that is still starting.
async function canvasWebp(page: Page): Promise<Buffer> {
  const scratch = await page.context().newPage();
  try {
    const dataUrl = await scratch.evaluate(() => {
      const canvas = document.createElement('canvas');
      canvas.width = 40;
      canvas.height = 30;
      canvas.getContext('2d')!.fillRect(0, 0, 40, 30);
      return canvas.toDataURL('image/webp');
    });
    // A browser that cannot write WebP answers with a PNG instead.
    expect(dataUrl).toMatch(/^data:image\/webp;base64,/);
    return Buffer.from(dataUrl.split(',')[1]!, 'base64');
  } finally {
    await scratch.close();
  }
}

const GIF = Buffer.from('R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7', 'base64');
const DOCX_MIME = 'application/vnd.openxmlformats-officedocument.wordprocessingml.document';
const XLSX_MIME = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';

interface AttachmentCase {
  name: string;
  mime: string;
  /** The file, or how the browser makes it. */
  bytes: Buffer | ((page: Page) => Promise<Buffer>);
  badge: string;
  shows: (page: Page, bytes: Buffer) => Promise<void>;
}

async function showsImage(page: Page) {
  const image = page.getByRole('button', { name: 'Actual size' }).locator('img');
  await expect(image).toHaveJSProperty('complete', true);
  expect(await image.evaluate((element: HTMLImageElement) => element.naturalWidth)).toBeGreaterThan(0);
  await page.getByRole('button', { name: 'Actual size' }).click();
  await expect(page.getByRole('button', { name: 'Fit to window' })).toBeVisible();
}

const ATTACHMENT_CASES: AttachmentCase[] = [
  {
    name: 'plan.docx',
    mime: DOCX_MIME,
    bytes: wordDocument(),
    badge: 'Document',
    shows: async (page) => {
      const body = page.frameLocator('iframe[title="Document body"]');
      await expect(body.getByRole('heading', { name: 'Quarterly plan' })).toBeVisible();
      await expect(body.getByText('Targets for the <next> quarter & beyond.')).toBeVisible();
      await expect(body.getByRole('cell', { name: '120k' })).toBeVisible();
      expect(await framedDocumentViolations(page, 'iframe.viewer-frame--body')).toEqual([]);
    },
  },
  {
    name: 'budget.xlsx',
    mime: XLSX_MIME,
    bytes: workbook({
      Costs: [
        ['Item', 'Cost'],
        ['Laptop', '1200'],
      ],
      People: [['Name'], ['Ann']],
    }),
    badge: 'Table',
    shows: async (page) => {
      await expect(page.getByRole('cell', { name: 'Laptop' })).toBeVisible();
      await page.getByRole('tab', { name: 'People' }).click();
      await expect(page.getByRole('cell', { name: 'Ann' })).toBeVisible();
      await expect(page.getByText('1 row', { exact: true })).toBeVisible();
    },
  },
  {
    name: 'short.pdf',
    mime: 'application/pdf',
    bytes: pdfDocument(3),
    badge: 'PDF',
    shows: (page) => expect(page.getByText('Page 1 of 3')).toBeVisible(PDF_LOAD),
  },
  {
    name: 'archive.bin',
    mime: 'application/octet-stream',
    bytes: Buffer.from([0, 1, 2, 3]),
    badge: 'File',
    shows: async (page, bytes) => {
      await expect(page.getByText('No preview for this file type')).toBeVisible();
      const [download] = await Promise.all([
        page.waitForEvent('download'),
        page.getByRole('button', { name: 'Download' }).last().click(),
      ]);
      expect(download.suggestedFilename()).toBe('archive.bin');
      expect(await readFile(await download.path())).toEqual(bytes);
    },
  },
  {
    name: 'shot.png',
    mime: 'image/png',
    bytes: (p) => p.screenshot({ type: 'png', clip: CLIP }),
    badge: 'Image',
    shows: showsImage,
  },
  {
    name: 'shot.jpg',
    mime: 'image/jpeg',
    bytes: (p) => p.screenshot({ type: 'jpeg', clip: CLIP }),
    badge: 'Image',
    shows: showsImage,
  },
  { name: 'dot.gif', mime: 'image/gif', bytes: GIF, badge: 'Image', shows: showsImage },
  {
    name: 'tile.webp',
    mime: 'image/webp',
    bytes: canvasWebp,
    badge: 'Image',
    shows: showsImage,
  },
];

for (const { name, mime, bytes, badge, shows } of ATTACHMENT_CASES) {
  test(`the attachment ${name} opens on its own page`, async ({ page, request }) => {
    const buffer = typeof bytes === 'function' ? await bytes(page) : bytes;
    const id = await uploadAttachment(request, token, name, mime, buffer);
    await page.goto(`/#/viewer/attachments/${encodeURIComponent(id)}`);
    await expect(page.locator('.viewer-header .kit-badge')).toHaveText(badge);
    await shows(page, buffer);
    await screenshotAtWidths(page, `viewer-page-${name}`);
    await page.setViewportSize(VIEWPORTS.desktop);
    expect(await seriousViolations(page)).toEqual([]);
  });
}

test('office files and PDFs attached to a message open in the overlay', async ({ page, request }) => {
  const attached: [string, string, Buffer, string][] = [
    ['plan.docx', DOCX_MIME, wordDocument(), 'Document'],
    ['budget.xlsx', XLSX_MIME, workbook({ Costs: [['Item'], ['Laptop']] }), 'Table'],
    ['short.pdf', 'application/pdf', pdfDocument(3), 'PDF'],
  ];
  const ids: string[] = [];
  for (const [name, mime, buffer] of attached)
    ids.push(await uploadAttachment(request, token, name, mime, buffer));
  const created = await request.post('/api/v1/conversations', { data: {}, headers: auth(token) });
  const conversationId = ((await created.json()) as { id: string }).id;
  const chat = await request.post('/api/v1/chat', {
    data: { conversation_id: conversationId, content: 'read these', attachment_ids: ids },
    headers: auth(token),
  });
  expect(chat.status()).toBe(200);
  for (const [name, , , badge] of attached) {
    await openFromChat(page, conversationId, name);
    await expect(overlay(page).locator('.kit-badge')).toHaveText(badge);
    if (badge === 'PDF') await expect(overlay(page).getByText('Page 1 of 3')).toBeVisible(PDF_LOAD);
    await screenshotAtWidths(page, `viewer-overlay-${name}`);
    await page.setViewportSize(VIEWPORTS.desktop);
    await closeOverlay(page);
  }
});

test('a 100-page PDF pages and zooms', async ({ page, request }) => {
  // A hundred page turns, each a render.
  test.slow();
  const id = await uploadAttachment(request, token, 'hundred.pdf', 'application/pdf', pdfDocument(100));
  await page.goto(`/#/viewer/attachments/${id}`);
  await expect(page.getByText('Page 1 of 100')).toBeVisible(PDF_LOAD);
  const canvas = page.locator('canvas.viewer-pdf__canvas--shown');
  await expect(canvas).toBeVisible();
  const previous = page.getByRole('button', { name: 'Previous page' });
  const next = page.getByRole('button', { name: 'Next page' });
  await expect(previous).toBeDisabled();
  await next.click();
  await expect(page.getByText('Page 2 of 100')).toBeVisible();
  const width100 = await canvas.evaluate((element) => element.getBoundingClientRect().width);

  const zoomIn = page.getByRole('button', { name: 'Zoom in' });
  for (let step = 0; step < 4; step++) await zoomIn.click();
  await expect(page.getByText('300%')).toBeVisible();
  await expect(zoomIn).toBeDisabled();
  await expect(page.locator('canvas.viewer-pdf__canvas--shown')).toBeVisible();
  const width300 = await canvas.evaluate((element) => element.getBoundingClientRect().width);
  expect(width300 / width100).toBeCloseTo(3, 1);
  // Only the current page is drawn.
  await expect(page.locator('canvas')).toHaveCount(1);

  await page.getByRole('button', { name: 'Reset zoom' }).click();
  await expect(page.getByText('100%')).toBeVisible();
  const zoomOut = page.getByRole('button', { name: 'Zoom out' });
  await zoomOut.click();
  await zoomOut.click();
  await expect(page.getByText('50%')).toBeVisible();
  await expect(zoomOut).toBeDisabled();

  // Walk to the last page by the keyboard-reachable button.
  for (let pageNumber = 3; pageNumber <= 100; pageNumber++) await next.click();
  await expect(page.getByText('Page 100 of 100')).toBeVisible();
  await expect(next).toBeDisabled();
  await expect(page.locator('canvas[data-page="100"].viewer-pdf__canvas--shown')).toBeVisible();
  await screenshotAtWidths(page, 'viewer-pdf-100');
});

test('truncated text and sheets warn', async ({ page, request }) => {
  await writeTextFiles(request, token, [TEXT_FILES.big!, TEXT_FILES.longTable!]);
  await page.goto('/#/viewer/files/big');
  await expect(page.getByText('Shown in part — the file is larger than the preview limit.')).toBeVisible();
  await page.goto('/#/viewer/files/long');
  await expect(page.getByText('This sheet was cut at the preview row limit.')).toBeVisible();
  await expect(page.getByText('Shown in part — the file is larger than the preview limit.')).toBeVisible();
  await expect(page.getByText('999 rows')).toBeVisible();
  await screenshotAtWidths(page, 'viewer-truncated-sheet');
});

async function probeResults(page: Page) {
  const frame = page.frameLocator('iframe[title="Document body"]');
  await expect(frame.locator('#results li')).toHaveCount(4);
  return frame.locator('#results').innerText();
}

test('a native HTML page runs isolated, through its ticket and inline', async ({ page, request }) => {
  await writeTextFiles(request, token, [TEXT_FILES.html!]);
  await page.addInitScript(() => {
    (window as unknown as { probeMessages: unknown[] }).probeMessages = [];
    window.addEventListener('message', (event) => {
      (window as unknown as { probeMessages: unknown[] }).probeMessages.push(event.data);
    });
  });
  const refused = { localStorage: 'refused', cookies: 'refused', parent: 'refused', api: 'refused' };

  await page.goto('/#/viewer/files/probe');
  const frame = page.locator('iframe[title="Document body"]');
  await expect(frame).toHaveAttribute('src', /\/api\/v1\/preview-tickets\//);
  expect(await probeResults(page)).toBe(
    'localStorage: refused\ncookies: refused\nparent: refused\napi: refused',
  );
  await expect
    .poll(() => page.evaluate(() => (window as unknown as { probeMessages: unknown[] }).probeMessages))
    .toContainEqual({ probe: refused });
  await screenshotAtWidths(page, 'viewer-html-ticket');

  await page.getByRole('tab', { name: 'Source' }).click();
  await expect(page.getByText('parent.postMessage')).toBeVisible();

  // A ticket that fails still shows the document, inline under the policy.
  await page.route('**/ticket', (route) => route.fulfill({ status: 500, body: '{"detail":"no tickets"}' }));
  await page.reload();
  await page.evaluate(() => ((window as unknown as { probeMessages: unknown[] }).probeMessages = []));
  await expect(frame).toHaveAttribute('srcdoc', /Content-Security-Policy/);
  expect(await probeResults(page)).toBe(
    'localStorage: refused\ncookies: refused\nparent: refused\napi: refused',
  );
  await expect
    .poll(() => page.evaluate(() => (window as unknown as { probeMessages: unknown[] }).probeMessages))
    .toContainEqual({ probe: refused });
  expect(await seriousViolations(page)).toEqual([]);
  await screenshotAtWidths(page, 'viewer-html-inline');
});

test('a deleted document and an unknown source say so', async ({ page, request }) => {
  const conversationId = await writeTextFiles(request, token, [TEXT_FILES.text!]);
  await page.goto('/#/viewer/files/readme');
  await expect(page.getByText('second line')).toBeVisible();
  const removed = await request.delete(`/api/v1/conversations/${conversationId}`, { headers: auth(token) });
  expect(removed.status()).toBe(204);
  await page.reload();
  await expect(page.getByText('This document no longer exists.')).toBeVisible();
  await expect(page.getByRole('button', { name: 'Retry' })).toBeVisible();
  await screenshotAtWidths(page, 'viewer-gone');

  await page.goto('/#/viewer/folders/readme');
  await expect(page.getByText('Unknown document type in the address.')).toBeVisible();
  await page.goto('/#/viewer/documents/nothing-here');
  await expect(page.getByText('This document no longer exists.')).toBeVisible();
  expect(await seriousViolations(page)).toEqual([]);
});
