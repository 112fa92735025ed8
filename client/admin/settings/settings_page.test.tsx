import { fireEvent, screen, waitFor } from '@testing-library/react';
import type { UserEvent } from '@testing-library/user-event';
import { toast } from '../../core/toast/toast';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { adminKeys } from '../api/admin_keys';
import type { SettingsRecord } from '../api/settings_record';
import { endpoint, SETTINGS } from '../testing/fixtures';
import { renderAdmin, routeAnswers, sentBodies } from '../testing/render_admin';

vi.mock('../../core/toast/toast', () => ({ toast: { success: vi.fn(), error: vi.fn() } }));
beforeEach(() => vi.clearAllMocks());

const saved = () => waitFor(() => expect(toast.success).toHaveBeenCalledWith('Settings saved'));

function settingsServer(
  record: { current: SettingsRecord },
  patch: (request: Request) => unknown = () => ({}),
) {
  return routeAnswers({
    'GET /admin/settings': () => record.current,
    'PATCH /admin/settings': patch,
    'GET /admin/endpoints': () => ({
      items: [
        endpoint({ id: 'a', models: [{ id: 'qwen3' }, { id: 'llama' }] }),
        endpoint({ id: 'b', enabled: false, models: [{ id: 'qwen3', aliases: ['qwen'] }] }),
      ],
    }),
  });
}

async function openSettings(record = { current: SETTINGS }, patch?: (request: Request) => unknown) {
  const rendered = await renderAdmin('/admin/settings', settingsServer(record, patch));
  await screen.findByLabelText('Brand name');
  return rendered;
}

const save = (user: UserEvent) => user.click(screen.getByRole('button', { name: 'Save' }));

describe('settings page', () => {
  it.each<[string, (user: UserEvent) => Promise<void>, Record<string, unknown>]>([
    ['nothing changed sends an empty body', () => Promise.resolve(), {}],
    [
      'a renamed brand sends only the brand',
      async (user) => {
        await user.clear(screen.getByLabelText('Brand name'));
        await user.paste('Acme AI');
      },
      { brand_name: 'Acme AI' },
    ],
    [
      'switching web search off keeps and shows the address but sends only the switch',
      async (user) => {
        await user.click(screen.getByRole('switch', { name: 'Enable web search' }));
        expect(screen.getByLabelText('Search endpoint')).toBeDisabled();
        expect(screen.getByLabelText('Search endpoint')).toHaveValue('http://10.0.0.5:8080/search');
      },
      { web_search_enabled: false },
    ],
    [
      'a cleared max context sends 0',
      async (user) => {
        await user.clear(screen.getByLabelText('Max context tokens'));
        expect(screen.getByLabelText('Max context tokens')).toHaveValue(null);
      },
      { max_context_tokens: 0 },
    ],
    [
      'a default model picked from the models of every endpoint',
      async (user) => {
        const select = screen.getByLabelText('Default model');
        expect([...select.querySelectorAll('option')].map((option) => option.textContent)).toEqual([
          'No default',
          'llama',
          'qwen3',
        ]);
        await user.selectOptions(select, 'qwen3');
      },
      { default_model: 'qwen3' },
    ],
    [
      'a public address typed with trailing slashes goes without them',
      async (user) => {
        await user.click(screen.getByLabelText('Public address'));
        await user.paste(' https://core.example.org// ');
        await user.tab();
        expect(screen.getByLabelText('Public address')).toHaveValue('https://core.example.org');
      },
      { public_base_url: 'https://core.example.org' },
    ],
  ])('%s', async (_name, edit, expected) => {
    const { user, fetch } = await openSettings();
    await edit(user);
    await save(user);
    await saved();
    expect(await sentBodies(fetch.requests, 'PATCH', '/admin/settings')).toEqual([expected]);
  });

  it('refuses an address of another scheme with the field error and a disabled save', async () => {
    const { user } = await openSettings();
    await user.click(screen.getByLabelText('Public address'));
    await user.paste('ftp://files.example.org');
    expect(screen.getByText('Enter an http:// or https:// address, or leave the field empty.')).toBeVisible();
    expect(screen.getByRole('button', { name: 'Save' })).toBeDisabled();
    await user.clear(screen.getByLabelText('Public address'));
    expect(screen.getByRole('button', { name: 'Save' })).toBeEnabled();
  });

  it('keeps unsaved edits across a refetch and never sends what another page changed', async () => {
    const record = { current: SETTINGS };
    const { user, fetch, queryClient } = await openSettings(record);
    await user.clear(screen.getByLabelText('Brand name'));
    await user.paste('Acme');
    record.current = { ...SETTINGS, auth_lockout_attempts: 9, ocr_enabled: true };
    await queryClient.invalidateQueries({ queryKey: adminKeys.settings });
    await waitFor(() =>
      expect(screen.getByRole('switch', { name: 'Recognize text in scans' })).toBeChecked(),
    );
    expect(screen.getByLabelText('Brand name')).toHaveValue('Acme');
    await save(user);
    await saved();
    expect(await sentBodies(fetch.requests, 'PATCH', '/admin/settings')).toEqual([{ brand_name: 'Acme' }]);
  });

  it('after a refused save shows the detail and keeps the edits', async () => {
    const { user } = await openSettings(undefined, () =>
      Response.json({ detail: 'max_tokens must be at least 0' }, { status: 422 }),
    );
    fireEvent.change(screen.getByLabelText('Max output tokens per turn'), { target: { value: '-3' } });
    await save(user);
    await waitFor(() =>
      expect(toast.error).toHaveBeenCalledWith('Could not save', {
        description: 'max_tokens must be at least 0',
      }),
    );
    expect(toast.success).not.toHaveBeenCalled();
    expect(screen.getByLabelText('Max output tokens per turn')).toHaveValue(-3);
  });

  it('takes the saved values after a save and starts clean', async () => {
    const record = { current: SETTINGS };
    const { user, fetch } = await openSettings(record, async (request) => {
      record.current = { ...record.current, ...((await request.json()) as Partial<SettingsRecord>) };
      return record.current;
    });
    await user.click(screen.getByRole('switch', { name: 'Rerank retrieval results' }));
    await save(user);
    await saved();
    await waitFor(() => expect(screen.getByLabelText('Reranker model')).toBeEnabled());
    await save(user);
    await waitFor(async () =>
      expect(await sentBodies(fetch.requests, 'PATCH', '/admin/settings')).toEqual([
        { rag_rerank_enabled: true },
        {},
      ]),
    );
  });

  it('shows whether code runs isolated', async () => {
    await openSettings({ current: { ...SETTINGS, code_execution_sandbox: 'full' } });
    expect(screen.getByText('Sandbox: full isolation')).toBeInTheDocument();
  });
});
