// The administration console against the real stand-in and a small OpenAI-compatible model server started by
// this file on a loopback port: readiness without endpoints, an endpoint added and probed, a chat answered by
// its model, the traffic on Overview and Server, the settings saved, and a member kept out.
import { expect, test, type APIRequestContext, type Page } from '@playwright/test';
import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import { seriousViolations, skipSplash } from './support/page';
import { screenshotAtWidths, VIEWPORTS } from './support/screenshot';
import { createUser, resetServer, signInThroughApi, storeSignedInSession } from './support/standin';

const ADMIN = { username: 'console-admin', password: 'console admin password 1', is_admin: true };
const MEMBER = { username: 'console-member', password: 'console member password 1' };
const MODEL = 'fleet-e2e-7b';
const ENDPOINT_NAME = 'rack-e2e-01';
const FLEET_ANSWER = ['The fleet ', 'answers from ', 'the rack.'];

interface ReceivedRequest {
  path: string;
  body: Record<string, unknown>;
}

/** The model server: one model, streamed answers in a few pieces, native tool calls, every request kept. */
class ModelServer {
  readonly received: ReceivedRequest[] = [];
  private readonly server: Server = createServer((request, response) => void this.answer(request, response));

  async start(): Promise<string> {
    await new Promise<void>((resolve) => this.server.listen(0, '127.0.0.1', resolve));
    return `http://127.0.0.1:${(this.server.address() as AddressInfo).port}/v1`;
  }

  async stop(): Promise<void> {
    this.server.closeAllConnections();
    await new Promise<void>((resolve) => this.server.close(() => resolve()));
  }

  /** The streamed completions sent for chat turns, the probe's own test answer left out. */
  turns(): ReceivedRequest[] {
    return this.received.filter(
      (entry) => entry.path === '/v1/chat/completions' && entry.body.stream === true && !isProbe(entry),
    );
  }

  private async answer(request: IncomingMessage, response: ServerResponse) {
    let text = '';
    for await (const piece of request) text += String(piece);
    const body = (text ? JSON.parse(text) : {}) as Record<string, unknown>;
    this.received.push({ path: request.url ?? '', body });
    if (request.method === 'GET' && request.url === '/v1/models') {
      return sendJson(response, { object: 'list', data: [{ id: MODEL, context_length: 32768 }] });
    }
    if (request.method !== 'POST' || request.url !== '/v1/chat/completions') {
      return sendJson(response, { error: { message: 'Not found' } }, 404);
    }
    if (body.stream !== true) {
      const message = Array.isArray(body.tools)
        ? { role: 'assistant', content: null, tool_calls: [toolCall(body.tools as ToolOffer[])] }
        : { role: 'assistant', content: 'It is noon.' };
      return sendJson(response, { choices: [{ index: 0, message }] });
    }
    response.writeHead(200, { 'Content-Type': 'text/event-stream' });
    for (const piece of FLEET_ANSWER) {
      response.write(chunk({ content: piece }));
      await new Promise((resolve) => setTimeout(resolve, 40));
    }
    response.write(chunk({}, 'stop'));
    response.write(
      `data: ${JSON.stringify({ choices: [], usage: { prompt_tokens: 18, completion_tokens: 7 } })}\n\n`,
    );
    response.end('data: [DONE]\n\n');
  }
}

interface ToolOffer {
  function: { name: string };
}

const isProbe = (entry: ReceivedRequest) => entry.body.max_tokens === 16;

const toolCall = (tools: ToolOffer[]) => ({
  id: 'call_1',
  type: 'function',
  function: { name: tools[0]?.function.name ?? '', arguments: '{}' },
});

function chunk(delta: object, finish: string | null = null): string {
  return `data: ${JSON.stringify({ object: 'chat.completion.chunk', choices: [{ index: 0, delta, finish_reason: finish }] })}\n\n`;
}

function sendJson(response: ServerResponse, body: object, status = 200) {
  response.writeHead(status, { 'Content-Type': 'application/json' });
  response.end(JSON.stringify(body));
}

async function adminHeaders(request: APIRequestContext) {
  const { token } = await signInThroughApi(request, ADMIN.username, ADMIN.password);
  return { Authorization: `Bearer ${token}` };
}

/** Adds the model server as an endpoint and probes it, as an administrator would on the Endpoints page. */
async function addProbedEndpoint(request: APIRequestContext, baseUrl: string) {
  const headers = await adminHeaders(request);
  const created = await request.post('/api/v1/admin/endpoints', {
    data: { name: ENDPOINT_NAME, base_url: baseUrl },
    headers,
  });
  expect(created.status(), await created.text()).toBe(201);
  const { id } = (await created.json()) as { id: string };
  const probed = await request.post(`/api/v1/admin/endpoints/${id}/probe`, { data: {}, headers });
  expect(((await probed.json()) as { error: unknown }).error).toBeNull();
}

async function chatWithFleetModel(page: Page) {
  await page.goto('/#/chat');
  await page.getByRole('button', { name: 'Pick a model' }).click();
  await page.getByRole('menuitemradio', { name: MODEL }).click();
  const composer = page.getByRole('textbox', { name: 'Message' });
  await composer.fill('What does the rack say?');
  await composer.press('Enter');
  await expect(page.getByRole('article', { name: 'Answer' }).last()).toContainText(FLEET_ANSWER.join(''), {
    timeout: 15_000,
  });
}

/** The large value of a stat tile, found by its label. */
const statValue = (page: Page, label: string) =>
  page.locator(`.admin-stat:has(.admin-stat__label:text-is("${label}")) .admin-stat__value`);

const modelServer = new ModelServer();
let baseUrl = '';

test.beforeAll(async () => {
  baseUrl = await modelServer.start();
});

test.afterAll(async () => {
  await modelServer.stop();
});

test.beforeEach(async ({ request, page }) => {
  await resetServer(request);
  await skipSplash(page);
});

test.describe('an administrator', () => {
  test.beforeEach(async ({ page, request }) => {
    await storeSignedInSession(page, request, ADMIN);
  });

  test('lands on Setup, which blocks while no endpoint is configured', async ({ page }) => {
    test.setTimeout(90_000);
    await page.goto('/#/admin');
    await expect(page).toHaveURL(/#\/admin\/setup$/);
    await expect(page.getByRole('heading', { name: 'Setup', level: 1 })).toBeVisible();
    const checks = page.getByRole('list', { name: 'Readiness checks' });
    const endpoints = checks.getByRole('listitem').filter({ hasText: 'Inference endpoints' });
    await expect(endpoints).toContainText('None configured');
    await expect(endpoints.getByLabel('Blocking')).toBeVisible();
    await expect(page.getByText(/^\d+ issues?$/)).toBeVisible();
    await screenshotAtWidths(page, 'admin-setup');
  });

  test('adds an endpoint, probes it and reads its models and metrics', async ({ page }) => {
    test.setTimeout(120_000);
    await page.goto('/#/admin/endpoints');
    await expect(page.getByText('No endpoints')).toBeVisible();
    await page.getByRole('button', { name: 'New endpoint' }).first().click();
    const sheet = page.getByRole('dialog');
    await sheet.getByLabel('Name').fill(ENDPOINT_NAME);
    await sheet.getByLabel('Base URL').fill(baseUrl);
    await sheet.getByRole('button', { name: 'Save' }).click();
    await expect(page.getByText('Endpoint created')).toBeVisible();
    await expect(sheet).toBeHidden();

    const table = page.getByRole('table', { name: 'Endpoints' });
    await expect(table.getByRole('row').filter({ hasText: ENDPOINT_NAME })).toContainText('never');
    await page.getByRole('button', { name: `Probe ${ENDPOINT_NAME}` }).click();
    await expect(page.getByText('Probe ok — 1 models')).toBeVisible({ timeout: 20_000 });
    await expect(sheet.getByRole('tab', { name: /Details/, selected: true })).toBeVisible();
    await expect(sheet).toContainText('Probe result');
    // Models column: the one model the server lists; Checked: no longer "never".
    const row = table.getByRole('row').filter({ hasText: ENDPOINT_NAME });
    await expect(row.getByRole('cell').nth(2)).toHaveText('1');
    await expect(row).not.toContainText('never');

    await sheet.getByRole('tab', { name: /Models/ }).click();
    await expect(sheet).toContainText(MODEL);
    await expect(sheet).toContainText(`${(32768).toLocaleString('en-US')} ctx`);
    await sheet.getByRole('tab', { name: /Metrics/ }).click();
    await expect(sheet).toContainText('Rolling 15 minute window.');
    await screenshotAtWidths(page, 'admin-endpoint-sheet');
    await page.setViewportSize(VIEWPORTS.desktop);
    await page.keyboard.press('Escape');
    await expect(sheet).toBeHidden();

    expect(await seriousViolations(page)).toEqual([]);
    await screenshotAtWidths(page, 'admin-endpoints');
    const listed = modelServer.received.filter((entry) => entry.path === '/v1/models');
    expect(listed.length).toBeGreaterThan(0);
  });

  test('chats with the endpoint model, and Overview and Server show the traffic', async ({
    page,
    request,
  }) => {
    test.setTimeout(150_000);
    await addProbedEndpoint(request, baseUrl);
    const turnsBefore = modelServer.turns().length;
    await chatWithFleetModel(page);
    const turns = modelServer.turns();
    expect(turns).toHaveLength(turnsBefore + 1);
    expect(turns.at(-1)?.body.model).toBe(MODEL);

    await page.goto('/#/admin/overview');
    await expect(statValue(page, 'Requests')).toHaveText('1');
    // The endpoint's row: one model, nothing in flight, a measured time to first token.
    const cells = page.getByRole('row').filter({ hasText: ENDPOINT_NAME }).getByRole('cell');
    await expect(cells.nth(1)).toHaveText('1');
    await expect(cells.nth(2)).toHaveText('0');
    await expect(cells.nth(4)).toHaveText(/^\d+ ms$/);
    await page.setViewportSize(VIEWPORTS.phone);
    expect(await seriousViolations(page)).toEqual([]);
    await screenshotAtWidths(page, 'admin-overview');

    await page.setViewportSize(VIEWPORTS.desktop);
    await page.goto('/#/admin/server');
    const card = page.getByRole('article', { name: ENDPOINT_NAME });
    await expect(card).toContainText(baseUrl);
    await expect(card.locator('dt:text-is("Requests") + dd')).toHaveText('1');
    await expect(card).toContainText('This node publishes no engine metrics.');
    expect(await seriousViolations(page)).toEqual([]);
    await screenshotAtWidths(page, 'admin-server');
  });

  test('saves the settings, which stay after a reload', async ({ page, request }) => {
    test.setTimeout(120_000);
    await addProbedEndpoint(request, baseUrl);
    await page.goto('/#/admin/settings');
    await page.getByLabel('Default model').selectOption(MODEL);
    await page.getByLabel('Global instructions').fill('Answer as the rack would.');
    await page.getByRole('button', { name: 'Save' }).click();
    await expect(page.getByText('Settings saved')).toBeVisible();
    await screenshotAtWidths(page, 'admin-settings');

    const stored = await request.get('/api/v1/admin/settings', { headers: await adminHeaders(request) });
    expect(await stored.json()).toMatchObject({
      default_model: MODEL,
      global_instructions: 'Answer as the rack would.',
    });
    await page.reload();
    await expect(page.getByLabel('Default model')).toHaveValue(MODEL);
  });
});

test('a member sees no Admin entry and is refused on the console pages', async ({ page, request }) => {
  await createUser(request, ADMIN);
  await storeSignedInSession(page, request, MEMBER);
  await page.goto('/#/chat');
  await expect(page.getByRole('link', { name: 'Projects' })).toBeVisible();
  await expect(page.getByRole('link', { name: 'Admin' })).toHaveCount(0);

  await page.goto('/#/admin/setup');
  await expect(page.getByRole('alert').filter({ hasText: 'Administrator access required' })).toBeVisible({
    timeout: 15_000,
  });
  await page.goto('/#/admin/server');
  await expect(page.getByText('Server metrics are unavailable')).toBeVisible({ timeout: 15_000 });
});
