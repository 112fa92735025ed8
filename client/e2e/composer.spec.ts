// The composer against the real stand-in: files attached by the chooser, by paste and by drop upload at once
// and ride along with the message; a file over the server's limit fails on its chip and the message still
// goes; the pickers change what the next request sends.
import { expect, test, type Locator, type Page } from '@playwright/test';
import { skipSplash } from './support/page';
import { screenshotAtWidths, VIEWPORTS } from './support/screenshot';
import { resetServer, storeSignedInSession } from './support/standin';

const USER = { username: 'composer', password: 'composer password 1' };
// A 1 × 1 transparent PNG.
const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=',
  'base64',
);

const field = (page: Page) => page.getByRole('textbox', { name: 'Message' });
const chips = (page: Page) => page.locator('.composer-chip');

interface ChatBody {
  conversation_id: string;
  content: string;
  model?: string;
  skill_id?: string;
  attachment_ids?: string[];
}

/** Sends the draft with Enter and returns the body of the chat request it made. */
async function sendAndCapture(page: Page, text: string): Promise<ChatBody> {
  const request = page.waitForRequest((candidate) => new URL(candidate.url()).pathname === '/api/v1/chat');
  await field(page).fill(text);
  await field(page).press('Enter');
  return (await request).postDataJSON() as ChatBody;
}

/** Hands files to an element the way the browser does for a paste or a drop. */
async function dispatchWithFiles(
  target: Locator,
  kind: 'paste' | 'drop',
  files: { name: string; type: string; text: string }[],
) {
  await target.evaluate(
    (element, { kind, files }) => {
      const data = new DataTransfer();
      for (const file of files) data.items.add(new File([file.text], file.name, { type: file.type }));
      if (kind === 'paste') {
        element.dispatchEvent(
          new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }),
        );
        return;
      }
      for (const type of ['dragenter', 'dragover', 'drop']) {
        element.dispatchEvent(new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true }));
      }
    },
    { kind, files },
  );
}

test.beforeEach(async ({ page, request }) => {
  await skipSplash(page);
  await resetServer(request);
  await storeSignedInSession(page, request, USER);
});

test('files attached by chooser, paste and drop upload at once and go with the message', async ({ page }) => {
  test.setTimeout(120_000);
  await page.goto('/#/chat');
  await expect(page.getByRole('button', { name: 'Send message' })).toBeDisabled();
  await screenshotAtWidths(page, 'composer-empty');
  await page.setViewportSize(VIEWPORTS.desktop);
  await page.getByLabel('Attach files').setInputFiles([
    { name: 'plan.txt', mimeType: 'text/plain', buffer: Buffer.from('Quarterly plan: hire two engineers.') },
    { name: 'pixel.png', mimeType: 'image/png', buffer: PNG },
  ]);
  await dispatchWithFiles(field(page), 'paste', [
    { name: 'pasted.md', type: 'text/markdown', text: '# Pasted' },
  ]);
  await dispatchWithFiles(page.locator('.chat-view'), 'drop', [
    { name: 'dropped.csv', type: 'text/csv', text: 'a,b' },
  ]);
  await expect(chips(page)).toHaveCount(4);
  await expect(chips(page).filter({ has: page.locator('[aria-busy="true"]') })).toHaveCount(0);
  await expect(page.locator('.composer-chip[data-status="ready"]')).toHaveCount(4);
  await field(page).fill('Summarise the attached files');
  await screenshotAtWidths(page, 'composer-chips');
  await page.setViewportSize(VIEWPORTS.desktop);

  const body = await sendAndCapture(page, 'Summarise the attached files');
  expect(body.attachment_ids).toHaveLength(4);
  await expect(chips(page)).toHaveCount(0);
  const answer = page.getByRole('article', { name: 'Answer' }).last();
  await expect(answer).toContainText('You attached 4 files', { timeout: 20_000 });
  await expect(answer).toContainText('Quarterly plan: hire two engineers.');

  // The server kept the references on the user message.
  const conversationId = body.conversation_id;
  const detail = await page.evaluate(async (id) => {
    const session = JSON.parse(localStorage.getItem('veyrak-session') ?? '{}') as {
      state: { token: string };
    };
    const reply = await fetch(`/api/v1/conversations/${id}`, {
      headers: { Authorization: `Bearer ${session.state.token}` },
    });
    return (await reply.json()) as {
      messages: { role: string; attachments: { id: string; filename: string }[] }[];
    };
  }, conversationId);
  const sent = detail.messages.find((message) => message.role === 'user')!;
  expect(sent.attachments.map((attachment) => attachment.id).sort()).toEqual(
    [...body.attachment_ids!].sort(),
  );
  expect(sent.attachments.map((attachment) => attachment.filename).sort()).toEqual([
    'dropped.csv',
    'pasted.md',
    'pixel.png',
    'plan.txt',
  ]);
});

test('a file over the limit fails on its chip and in a toast, and the message goes without it', async ({
  page,
}) => {
  // Handing an 11 MiB file to the page goes through the browser's protocol as text, which a busy machine
  // takes a good part of the default timeout to carry.
  test.setTimeout(90_000);
  await page.goto('/#/chat');
  await page.getByLabel('Attach files').setInputFiles([
    { name: 'huge.bin', mimeType: 'application/octet-stream', buffer: Buffer.alloc(11 * 1024 * 1024, 1) },
    { name: 'small.txt', mimeType: 'text/plain', buffer: Buffer.from('small') },
  ]);
  const failure = 'huge.bin: The file is larger than the limit of 10 MiB.';
  await expect(page.getByText(failure)).toBeVisible({ timeout: 20_000 });
  await expect(chips(page).filter({ hasText: 'huge.bin' })).toContainText(
    'The file is larger than the limit',
  );
  await expect(page.locator('.composer-chip[data-status="ready"]')).toHaveCount(1);
  await screenshotAtWidths(page, 'composer-over-limit');
  await page.setViewportSize(VIEWPORTS.desktop);

  const body = await sendAndCapture(page, 'Go ahead');
  expect(body.attachment_ids).toHaveLength(1);
  await expect(page.getByRole('article', { name: 'Answer' }).last()).toContainText('You attached small.txt', {
    timeout: 20_000,
  });
});

test('the pickers change what the next request sends', async ({ page }) => {
  test.setTimeout(90_000);
  await page.goto('/#/chat');
  await page.getByRole('button', { name: 'Pick a skill' }).click();
  const skillMenu = page.getByRole('menu', { name: 'Skill' });
  await expect(skillMenu.getByRole('menuitemradio', { name: /Auto/ })).toHaveAttribute(
    'aria-checked',
    'true',
  );
  await screenshotAtWidths(page, 'composer-skill-menu');
  await page.setViewportSize(VIEWPORTS.desktop);
  await skillMenu.getByRole('menuitemradio', { name: 'Document analyst' }).click();
  await expect(page.getByRole('button', { name: 'Pick a skill' })).toContainText('Document analyst');

  await page.getByRole('button', { name: 'Pick a model' }).click();
  const modelMenu = page.getByRole('menu', { name: 'Model' });
  await screenshotAtWidths(page, 'composer-model-menu');
  await page.setViewportSize(VIEWPORTS.desktop);
  await modelMenu.getByRole('menuitemradio', { name: /Demo model/ }).click();

  const first = await sendAndCapture(page, 'Hello');
  expect(first).toMatchObject({ skill_id: 'skill-document-analyst', model: 'veyrak-demo' });
  expect(first.attachment_ids).toBeUndefined();
  // The composer refuses to send while an answer is written. The answer's last words come before its end,
  // and the Send button, which replaces Stop, only after it; waiting for "Generating" to hide could pass
  // before the header had even shown it.
  await expect(page.getByRole('article', { name: 'Answer' }).last()).toContainText(
    'Ask a follow-up question',
    {
      timeout: 20_000,
    },
  );
  await expect(page.getByRole('button', { name: 'Send message' })).toBeVisible();

  await page.getByRole('button', { name: 'Pick a skill' }).click();
  await page.getByRole('menu', { name: 'Skill' }).getByRole('menuitemradio', { name: /Auto/ }).click();
  const second = await sendAndCapture(page, 'Again');
  expect(second.skill_id).toBe('auto');
});

test('dragging files over the chat shows the drop sheet until they leave', async ({ page }) => {
  await page.goto('/#/chat');
  const view = page.locator('.chat-view');
  const drag = await page.evaluateHandle(() => {
    const data = new DataTransfer();
    data.items.add(new File(['x'], 'x.txt', { type: 'text/plain' }));
    return data;
  });
  await view.dispatchEvent('dragenter', { dataTransfer: drag });
  await page
    .getByRole('heading', { name: 'What can I help with?' })
    .dispatchEvent('dragenter', { dataTransfer: drag });
  await view.dispatchEvent('dragleave', { dataTransfer: drag });
  await expect(page.getByText('Drop files to attach')).toBeVisible();
  await screenshotAtWidths(page, 'composer-drop-overlay');
  await view.dispatchEvent('dragleave', { dataTransfer: drag });
  await expect(page.getByText('Drop files to attach')).toBeHidden();
});
