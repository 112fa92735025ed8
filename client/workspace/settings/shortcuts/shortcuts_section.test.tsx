import { QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { toast } from '../../../core/toast/toast';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { Shortcut } from '../../../chat/slash_commands';
import { installFakeFetch } from '../../../core/api/fake_fetch';
import { createQueryClient } from '../../../core/api/query_client';
import { setTestSession } from '../../../core/api/test_session';
import { initCatalogues, loadNamespaces } from '../../../core/i18n/i18n';
import { firstFilledLine } from './shortcut_rows';
import ShortcutsSection from './shortcuts_section';

vi.mock('../../../core/toast/toast', () => ({ toast: { success: vi.fn(), error: vi.fn() } }));

/** What the server holds, and what it did in order, toasts included, to check what waits for what. */
function fakeServer(initial: Shortcut[], refuse: Partial<Record<string, Response>> = {}) {
  let items = initial.map((item) => ({ ...item }));
  const log: string[] = [];
  vi.mocked(toast.success).mockImplementation((text) => {
    log.push(`toast ${text}`);
    return 0;
  });
  const fetch = installFakeFetch(async (request) => {
    const id = decodeURIComponent(new URL(request.url).pathname.split('/me/shortcuts/')[1] ?? '');
    log.push(`${request.method}${id ? ` ${id}` : ''}`);
    const refusal = refuse[request.method];
    if (refusal) return refusal.clone();
    if (request.method === 'GET') return Response.json({ items });
    if (request.method === 'DELETE') {
      items = items.filter((item) => item.id !== id);
      return new Response(null, { status: 204 });
    }
    const body = (await request.json()) as Omit<Shortcut, 'id'>;
    if (request.method === 'POST') {
      const created = { id: `new-${items.length}`, ...body };
      items.push(created);
      return Response.json(created, { status: 201 });
    }
    items = items.map((item) => (item.id === id ? { ...item, ...body } : item));
    return Response.json(items.find((item) => item.id === id));
  });
  return { fetch, log, bodies: () => Promise.all(fetch.requests.map((request) => request.clone().text())) };
}

const RETRO: Shortcut = {
  id: 'r1',
  command: 'retro',
  text: '\n  Retro points:  \n- went well',
  mode: 'insert',
};
const SHIP: Shortcut = { id: 's1', command: 'ship', text: 'Ship it', mode: 'send' };

async function setUp(server: ReturnType<typeof fakeServer>) {
  initCatalogues();
  await loadNamespaces(['settings', 'common']);
  await setTestSession({ url: 'https://core.test', token: 'tok' });
  const user = userEvent.setup();
  render(
    <QueryClientProvider client={createQueryClient()}>
      <ShortcutsSection />
    </QueryClientProvider>,
  );
  return { user, server };
}

const row = (command: string) => screen.getByText(`/${command}`).closest('li')!;
const form = () => screen.getByRole('form');

beforeEach(() => vi.clearAllMocks());

// Each case types into real fields, which takes seconds on a loaded machine.
describe('the shortcuts section', { timeout: 20_000 }, () => {
  it.each([
    ['', 'text', 'Enter a command name.'],
    ['stand up', 'text', 'Use lowercase letters, digits and hyphens only.'],
    ['/Table', 'text', 'This name belongs to a built-in command.'],
    ['RETRO', 'text', 'You already have a shortcut with this name.'],
    ['daily', '   ', 'Enter the text this shortcut stands for.'],
  ])('command %j with text %j is refused with "%s" once typed', async (command, text, message) => {
    const { user } = await setUp(fakeServer([RETRO]));
    await screen.findByText('/retro');
    await user.click(screen.getByRole('button', { name: 'New shortcut' }));
    expect(screen.queryByText(message)).toBeNull();
    expect(screen.getByRole('button', { name: 'Create' })).toBeDisabled();

    await user.type(screen.getByLabelText('Command'), `x{Backspace}${command}`);
    await user.type(screen.getByLabelText('Text'), `x{Backspace}${text}`);
    expect(within(form()).getByText(message)).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Create' })).toBeDisabled();
  });

  it('a field shows its problem once typed in, and every field once a save is tried', async () => {
    const server = fakeServer([]);
    const { user } = await setUp(server);
    await screen.findByText('No shortcuts yet');
    await user.click(screen.getByRole('button', { name: 'New shortcut' }));
    await user.type(screen.getByLabelText('Command'), 'Daily plan');
    expect(within(form()).getByText('Use lowercase letters, digits and hyphens only.')).toBeInTheDocument();
    expect(within(form()).queryByText('Enter the text this shortcut stands for.')).toBeNull();
    await user.keyboard('{Enter}');
    expect(within(form()).getByText('Enter the text this shortcut stands for.')).toBeInTheDocument();
    expect(server.log).toEqual(['GET']);
  });

  it('creates with the normalised name, refreshes the list before the toast and closes the form', async () => {
    const { user, server } = await setUp(fakeServer([RETRO]));
    await screen.findByText('/retro');
    await user.click(screen.getByRole('button', { name: 'New shortcut' }));
    expect(screen.getByRole('button', { name: 'New shortcut' })).toBeDisabled();
    await user.type(screen.getByLabelText('Command'), ' /Daily-2 ');
    await user.type(screen.getByLabelText('Text'), 'Daily points:');
    await user.click(screen.getByLabelText('Send immediately'));
    await user.click(screen.getByRole('button', { name: 'Create' }));

    await waitFor(() => expect(screen.queryByRole('form')).toBeNull());
    expect(within(row('daily-2')).getByText('Send')).toBeInTheDocument();
    expect(server.log).toEqual(['GET', 'POST', 'GET', 'toast Shortcut created']);
    expect((await server.bodies())[1]).toBe('{"command":"daily-2","text":"Daily points:","mode":"send"}');
  });

  it('edits a shortcut in a form filled from it, keeping its own name, and a refusal keeps the form', async () => {
    const refused = Response.json(
      { detail: [{ loc: ['body', 'text'], msg: 'Value error, Text is too long.' }] },
      { status: 422 },
    );
    const { user, server } = await setUp(fakeServer([RETRO, SHIP], { PATCH: refused }));
    await screen.findByText('/retro');
    await user.click(screen.getByRole('button', { name: 'New shortcut' }));
    await user.click(within(row('retro')).getByRole('button', { name: 'Edit /retro' }));

    expect(within(form()).getByText('Edit shortcut')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'New shortcut' })).toBeEnabled();
    expect(screen.getByLabelText('Command')).toHaveValue('retro');
    expect(screen.getByLabelText('Text')).toHaveValue(RETRO.text);
    expect(screen.getByLabelText('Insert into the message box')).toBeChecked();

    await user.click(screen.getByLabelText('Send immediately'));
    await user.click(screen.getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(toast.error).toHaveBeenCalledWith('Text is too long.'));
    expect(screen.getByRole('form')).toBeInTheDocument();
    expect(server.log.at(-1)).toBe('PATCH r1');
    expect((await server.bodies()).at(-1)).toBe(
      `{"command":"retro","text":${JSON.stringify(RETRO.text)},"mode":"send"}`,
    );
    expect(toast.success).not.toHaveBeenCalled();
  });

  it.each([
    ['succeeds', undefined, 'toast Shortcut deleted'],
    ['fails', Response.json({ detail: 'Storage is read-only' }, { status: 503 }), 'DELETE r1'],
  ])('a delete that %s', async (_outcome, refusal, lastEvent) => {
    const server = fakeServer([RETRO, SHIP], refusal ? { DELETE: refusal } : {});
    const { user } = await setUp(server);
    await screen.findByText('/retro');
    await user.click(within(row('retro')).getByRole('button', { name: 'Delete /retro' }));
    const dialog = screen.getByRole('dialog', { name: 'Delete shortcut?' });
    expect(dialog).toHaveTextContent('/retro will no longer be available in the message box.');
    await user.click(within(dialog).getByRole('button', { name: 'Delete' }));

    await waitFor(() => expect(server.log.at(-1)).toBe(lastEvent));
    if (refusal) {
      expect(toast.error).toHaveBeenCalledWith('Storage is read-only');
      expect(screen.getByRole('dialog', { name: 'Delete shortcut?' })).toBeInTheDocument();
      expect(screen.getByText('/retro')).toBeInTheDocument();
    } else {
      await waitFor(() => expect(screen.queryByText('/retro')).toBeNull());
      expect(screen.getByText('/ship')).toBeInTheDocument();
      await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    }
  });

  it.each([
    ['an empty list', Response.json({ items: [] })],
    ['a server without shortcuts', Response.json({ detail: 'Not Found' }, { status: 404 })],
  ])('%s shows the empty state', async (_name, answer) => {
    await setUp(fakeServer([], { GET: answer }));
    expect(await screen.findByText('No shortcuts yet')).toBeInTheDocument();
    expect(screen.getByText('e.g. /standup inserts your stand-up template.')).toBeInTheDocument();
  });

  it('a failing list says why and can be asked again', async () => {
    // A refusal rather than a server fault, which the query client would first retry.
    const server = fakeServer([SHIP], { GET: Response.json({ detail: 'Access denied' }, { status: 403 }) });
    const { user } = await setUp(server);
    expect(await screen.findByText('Access denied')).toBeInTheDocument();
    server.log.length = 0;
    await user.click(screen.getByRole('button', { name: 'Retry' }));
    await waitFor(() => expect(server.log).toEqual(['GET']));
  });
});

describe('the line a row shows of its text', () => {
  it.each([
    ['Ship it', 'Ship it'],
    ['\n   \n  Retro points:  \nmore', 'Retro points:'],
    ['  ', ''],
    ['', ''],
  ])('%j shows %j', (text, line) => {
    expect(firstFilledLine(text)).toBe(line);
  });
});
