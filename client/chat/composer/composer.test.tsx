import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeFetch, type FakeFetch } from '../../core/api/fake_fetch';
import { setTestSession } from '../../core/api/test_session';
import { installFakeBridge } from '../../core/host/fake_bridge';
import { loadNamespaces } from '../../core/i18n/i18n';
import { renderComposer } from './composer_test_harness';
import type { SlashMenuHook } from './slash_menu';

beforeAll(() => loadNamespaces(['chat', 'skills-builtin']));

let uploads: { release: (status: number, body: unknown) => void }[];
let fetchFake: FakeFetch;

beforeEach(async () => {
  await setTestSession({ url: 'http://127.0.0.1:8787', token: 'token-1' });
  uploads = [];
  fetchFake = installFakeFetch(
    () =>
      new Promise((resolve) =>
        uploads.push({
          release: (status, body) =>
            resolve(
              new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } }),
            ),
        }),
      ),
  );
});

const textFile = (name = 'notes.txt') => new File(['hello'], name, { type: 'text/plain' });

const typeText = (field: HTMLElement, value: string) => fireEvent.change(field, { target: { value } });
const press = (field: HTMLElement, key: string, extra: Record<string, unknown> = {}) =>
  fireEvent.keyDown(field, { key, ...extra });

describe('Composer keyboard', () => {
  it('sends the trimmed text on Enter, never on Shift+Enter or while composing', () => {
    const { sent, field } = renderComposer();
    typeText(field, '  first line\nsecond  ');
    expect(press(field, 'Enter', { shiftKey: true })).toBe(true);
    expect(sent).toEqual([]);

    fireEvent.compositionStart(field);
    press(field, 'Enter', { isComposing: true });
    expect(sent).toEqual([]);
    fireEvent.compositionEnd(field);

    expect(press(field, 'Enter')).toBe(false);
    expect(sent).toEqual([['first line\nsecond', []]]);
    expect(field).toHaveValue('');
  });

  it('ignores Enter on a blank draft', () => {
    const { sent, field } = renderComposer();
    typeText(field, ' \n  ');
    press(field, 'Enter');
    expect(sent).toEqual([]);
    expect(screen.getByRole('button', { name: 'Send message' })).toBeDisabled();
  });

  it('lets a shown command menu take Enter and the arrows first', () => {
    const keys: string[] = [];
    const useMenu: SlashMenuHook = ({ text }) => ({
      shown: text.startsWith('/'),
      handleKey: (key) => keys.push(key),
      menu: null,
    });
    const { sent, field } = renderComposer({ useSlashMenu: useMenu });
    typeText(field, '/sum');
    for (const key of ['ArrowDown', 'ArrowUp', 'Enter', 'Escape']) press(field, key);
    press(field, 'Enter', { shiftKey: true });
    expect(keys).toEqual(['ArrowDown', 'ArrowUp', 'Enter', 'Escape']);
    expect(sent).toEqual([]);
  });
});

describe('Composer attachments', () => {
  it('uploads a chosen file at once, refuses to send meanwhile, then sends its id', async () => {
    const user = userEvent.setup();
    const { sent, field } = renderComposer();
    await user.upload(screen.getByLabelText('Attach files'), textFile());
    expect(fetchFake.requests.map((request) => [request.method, new URL(request.url).pathname])).toEqual([
      ['POST', '/api/v1/attachments'],
    ]);
    const form = fetchFake.forms.get(fetchFake.requests[0]!)!;
    expect((form.get('file') as File).name).toBe('notes.txt');

    typeText(field, 'read this');
    press(field, 'Enter');
    expect(sent).toEqual([]);
    expect(screen.getByRole('button', { name: 'Send message' })).toBeDisabled();

    await act(() => Promise.resolve(uploads[0]!.release(201, { id: 'att-1' })));
    await waitFor(() => expect(screen.getByRole('button', { name: 'Send message' })).toBeEnabled());
    press(field, 'Enter');
    expect(sent).toEqual([
      ['read this', [{ id: 'att-1', filename: 'notes.txt', size_bytes: 5, mime: 'text/plain' }]],
    ]);
    expect(screen.queryByText('notes.txt')).not.toBeInTheDocument();
  });

  it('shows a failed upload on its chip and still sends without it', async () => {
    const user = userEvent.setup();
    const { sent, field } = renderComposer();
    await user.upload(screen.getByLabelText('Attach files'), [textFile('big.bin'), textFile('ok.txt')]);
    await act(() => {
      uploads[0]!.release(413, { detail: 'The file is larger than the limit of 1 MiB.' });
      uploads[1]!.release(201, { id: 'ok' });
      return Promise.resolve();
    });
    expect(await screen.findByRole('alert')).toHaveTextContent('The file is larger than the limit of 1 MiB.');
    typeText(field, 'go');
    press(field, 'Enter');
    expect(sent).toEqual([['go', [{ id: 'ok', filename: 'ok.txt', size_bytes: 5, mime: 'text/plain' }]]]);
  });

  it('removes an entry by its button', async () => {
    const user = userEvent.setup();
    renderComposer();
    await user.upload(screen.getByLabelText('Attach files'), textFile('gone.txt'));
    await user.click(screen.getByRole('button', { name: 'Remove gone.txt' }));
    expect(screen.queryByText('gone.txt')).not.toBeInTheDocument();
  });

  it('takes pasted files as attachments instead of text', () => {
    const { field } = renderComposer();
    const file = textFile('pasted.txt');
    const pasted = fireEvent.paste(field, {
      clipboardData: {
        items: [{ kind: 'file', type: 'text/plain', getAsFile: () => file }],
        files: [],
        getData: () => '',
      },
    });
    expect(pasted).toBe(false);
    expect(screen.getByText('pasted.txt')).toBeInTheDocument();
    expect(fetchFake.requests).toHaveLength(1);
  });
});

describe('Composer on the desktop host', () => {
  /** The host's clipboard check loads after the composer appears; these cases begin once it has. */
  async function setUpOnHost() {
    const rendered = renderComposer();
    await act(async () => {
      await Promise.all([import('./clipboard_image_check'), import('./png_encoding')]);
    });
    return rendered;
  }

  it.each([
    ['no text', '', true],
    ['text', 'words', false],
  ])(
    'a paste without files and with %s asks the host for a clipboard image',
    async (_case, text, suppressed) => {
      const bridge = installFakeBridge({ clipboard_read_image: () => null });
      const { field } = await setUpOnHost();
      const pasted = fireEvent.paste(field, { clipboardData: { items: [], files: [], getData: () => text } });
      expect(pasted).toBe(!suppressed);
      await waitFor(() => expect(bridge.calls.map((call) => call.command)).toEqual(['clipboard_read_image']));
    },
  );

  it('a paste that comes before the check has loaded waits for it', async () => {
    const bridge = installFakeBridge({ clipboard_read_image: () => null });
    const { field } = renderComposer();
    const pasted = fireEvent.paste(field, { clipboardData: { items: [], files: [], getData: () => '' } });
    expect(pasted).toBe(false);
    expect(bridge.calls).toEqual([]);
    await waitFor(() => expect(bridge.calls.map((call) => call.command)).toEqual(['clipboard_read_image']));
  });

  it('Ctrl+V schedules the clipboard check, and a paste with files cancels it', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    try {
      const bridge = installFakeBridge({ clipboard_read_image: () => null });
      const { field } = await setUpOnHost();
      fireEvent.keyDown(field, { key: 'v', ctrlKey: true });
      fireEvent.paste(field, {
        clipboardData: {
          items: [{ kind: 'file', type: '', getAsFile: () => textFile() }],
          files: [],
          getData: () => '',
        },
      });
      await act(() => vi.advanceTimersByTimeAsync(500));
      expect(bridge.calls).toEqual([]);

      fireEvent.keyDown(field, { key: 'v', ctrlKey: true });
      await act(() => vi.advanceTimersByTimeAsync(500));
      await waitFor(() => expect(bridge.calls.map((call) => call.command)).toEqual(['clipboard_read_image']));
    } finally {
      vi.useRealTimers();
    }
  });
});
