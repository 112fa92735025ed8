import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { toast } from '../../core/toast/toast';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { adminKeys } from '../api/admin_keys';
import type { EndpointRecord } from '../api/records';
import { endpoint } from '../testing/fixtures';
import { renderAdmin, routeAnswers, sentBodies } from '../testing/render_admin';

vi.mock('../../core/toast/toast', () => ({ toast: { success: vi.fn(), error: vi.fn() } }));
beforeEach(() => vi.clearAllMocks());

const RACK = endpoint({
  id: 'rack',
  name: 'Rack vLLM',
  api_key_set: true,
  healthy: true,
  request_overrides: { temperature: 0.7 },
  last_checked_at: new Date(Date.now() - 90 * 60_000).toISOString(),
  models: [
    {
      id: 'qwen3',
      aliases: ['qwen', 'q3'],
      context_length: 32768,
      tool_mode: 'native',
      supports_vision: false,
    },
    { id: 'tiny', context_length: 0, tool_mode: 'prompted', supports_vision: null },
  ],
});
const SPARE = endpoint({ id: 'spare', name: 'Spare', enabled: false, healthy: false });

function server(
  list: { current: EndpointRecord[] },
  extra: Record<string, (request: Request) => unknown> = {},
) {
  return routeAnswers({
    'GET /admin/endpoints': () => ({ items: list.current }),
    'POST /admin/endpoints': () => endpoint({ id: 'made' }),
    'PATCH /admin/endpoints/rack': () => RACK,
    'DELETE /admin/endpoints/spare': () => new Response(null, { status: 204 }),
    'POST /admin/endpoints/rack/probe': () => ({
      error: null,
      ttft_ms: 181,
      tokens_per_s: 42.26,
      supports_thinking_toggle: true,
      models: [
        { id: 'qwen3', tool_mode: 'native', supports_vision: true },
        { id: 'tiny', tool_mode: null },
      ],
    }),
    'GET /admin/endpoints/rack/metrics': () => ({
      window_minutes: 15,
      in_flight: 1,
      requests_total: 1200,
      errors_total: 3,
      ttft_ms: { p50: 200 },
      tokens_per_s: { avg: 40 },
      per_model: {},
    }),
    ...extra,
  });
}

async function openPage(
  list = { current: [RACK, SPARE] },
  extra?: Record<string, (request: Request) => unknown>,
) {
  const rendered = await renderAdmin('/admin/endpoints', server(list, extra));
  await screen.findByRole('table', { name: 'Endpoints' });
  return rendered;
}

const sheet = () => screen.getByRole('dialog');

describe('endpoints page', () => {
  it('lists each endpoint with its health, overrides, state, key and last check', async () => {
    await openPage();
    const rows = within(screen.getByRole('table', { name: 'Endpoints' }))
      .getAllByRole('row')
      .slice(1);
    expect(
      rows.map((row) => [...row.querySelectorAll('td')].slice(0, 7).map((cell) => cell.textContent)),
    ).toEqual([
      ['Rack vLLMoverrides', 'http://10.0.0.9:8000/v1', '2', '1', 'enabled', 'set', '1h'],
      ['Spare', 'http://10.0.0.9:8000/v1', '0', '1', 'disabled', '—', 'never'],
    ]);
    expect(within(rows[1]!).getByRole('img', { name: 'Not answering' })).toBeInTheDocument();
  });

  it('shows the empty state with a button for a first endpoint', async () => {
    const { user } = await renderAdmin('/admin/endpoints', server({ current: [] }));
    expect(await screen.findByText('No endpoints')).toBeInTheDocument();
    const [, emptyStateButton] = screen.getAllByRole('button', { name: 'New endpoint' });
    await user.click(emptyStateButton!);
    expect(within(sheet()).getByRole('button', { name: 'Probe' })).toBeDisabled();
    expect(within(sheet()).queryByRole('tablist')).toBeNull();
  });

  it.each<[string, Record<string, string>, string, unknown]>([
    [
      'a new endpoint is created with trimmed fields, weight 1 for 0 and no key',
      { Name: '  Lab  ', 'Base URL': ' http://10.1.1.1:8000/v1 ', Weight: '0' },
      'POST /admin/endpoints',
      { name: 'Lab', base_url: 'http://10.1.1.1:8000/v1', enabled: true, weight: 1, request_overrides: {} },
    ],
  ])('%s', async (_name, fields, request, body) => {
    const { user, fetch } = await openPage();
    await user.click(screen.getByRole('button', { name: 'New endpoint' }));
    for (const [label, value] of Object.entries(fields)) {
      await user.clear(within(sheet()).getByLabelText(label));
      await user.click(within(sheet()).getByLabelText(label));
      await user.paste(value);
    }
    await user.click(within(sheet()).getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(toast.success).toHaveBeenCalledWith('Endpoint created'));
    const [method, path] = request.split(' ') as [string, string];
    expect(await sentBodies(fetch.requests, method, path)).toEqual([body]);
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  });

  it.each<[string, string, string, string | undefined]>([
    ['an array', '[1]', 'Request overrides must be valid JSON', 'Must be a JSON object.'],
    ['null', 'null', 'Request overrides must be valid JSON', 'Must be a JSON object.'],
  ])('refuses overrides that are %s and sends nothing', async (_name, text, title, detail) => {
    const { user, fetch } = await openPage();
    await user.click(screen.getByRole('row', { name: /Rack vLLM/ }));
    const overrides = within(sheet()).getByLabelText('Request overrides (JSON)');
    fireEvent.change(overrides, { target: { value: text } });
    expect(overrides).toHaveValue(text);
    expect(within(sheet()).getByText(detail!)).toBeInTheDocument();
    await user.click(within(sheet()).getByRole('button', { name: 'Save' }));
    expect(toast.error).toHaveBeenCalledWith(title, { description: detail });
    expect(fetch.requests.filter((request) => request.method === 'PATCH')).toEqual([]);
  });

  it('an edit with the key left empty sends no key and keeps the overrides object', async () => {
    const { user, fetch } = await openPage();
    await user.click(screen.getByRole('row', { name: /Rack vLLM/ }));
    expect(within(sheet()).getByLabelText('API key')).toHaveAttribute('placeholder', '••••••••');
    await user.click(within(sheet()).getByRole('switch', { name: 'Enabled' }));
    await user.click(within(sheet()).getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(toast.success).toHaveBeenCalledWith('Endpoint updated'));
    expect(await sentBodies(fetch.requests, 'PATCH', '/admin/endpoints/rack')).toEqual([
      {
        name: 'Rack vLLM',
        base_url: 'http://10.0.0.9:8000/v1',
        enabled: false,
        weight: 1,
        request_overrides: { temperature: 0.7 },
      },
    ]);
  });

  it(
    'keeps typed values when the same endpoint is fetched again, and refills for another one',
    { timeout: 15_000 },
    async () => {
      const list = { current: [RACK, SPARE] };
      const { user, queryClient } = await openPage(list);
      await user.click(screen.getByRole('row', { name: /Rack vLLM/ }));
      await user.click(within(sheet()).getByLabelText('Name'));
      await user.paste(' 2');
      list.current = [{ ...RACK, models: [...RACK.models, { id: 'third' }] }, SPARE];
      await queryClient.invalidateQueries({ queryKey: adminKeys.endpoints });
      await waitFor(() => expect(within(sheet()).getByRole('tab', { name: 'Models 3' })).toBeInTheDocument());
      expect(within(sheet()).getByLabelText('Name')).toHaveValue('Rack vLLM 2');
      await user.keyboard('{Escape}');
      await user.click(screen.getByRole('row', { name: /Spare/ }));
      await waitFor(() => expect(within(sheet()).getByLabelText('Name')).toHaveValue('Spare'));
    },
  );

  it('a probe started from a row opens that row on Details and shows the result there', async () => {
    const { user, fetch } = await openPage();
    await user.click(screen.getByRole('row', { name: /Rack vLLM/ }));
    await user.click(within(sheet()).getByRole('tab', { name: /Models/ }));
    await user.keyboard('{Escape}');
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    await user.click(screen.getByRole('button', { name: 'Probe Rack vLLM' }));
    const result = await within(sheet()).findByRole('region', { name: 'Probe result' });
    expect(within(sheet()).getByRole('tab', { name: 'Details' })).toHaveAttribute('aria-selected', 'true');
    expect(result).toHaveTextContent('ok');
    expect(result).toHaveTextContent('TTFT 181 ms · Tokens/s 42.3 · Models 2');
    expect(result).toHaveTextContent('Thinking toggle: supported');
    expect(within(result).getByText('Vision')).toBeInTheDocument();
    expect(toast.success).toHaveBeenCalledWith('Probe ok — 2 models');
    expect(await sentBodies(fetch.requests, 'POST', '/admin/endpoints/rack/probe')).toEqual([{}]);
  });

  it('a probe that reached the server but not the endpoint shows the failure', async () => {
    const { user } = await openPage(undefined, {
      'POST /admin/endpoints/rack/probe': () => ({ error: 'connection refused', models: [] }),
    });
    await user.click(screen.getByRole('button', { name: 'Probe Rack vLLM' }));
    const result = await within(sheet()).findByRole('region', { name: 'Probe result' });
    expect(result).toHaveTextContent('failed');
    expect(result).toHaveTextContent('connection refused');
    expect(toast.error).toHaveBeenCalledWith('Probe failed', { description: 'connection refused' });
  });

  it('shows the models with their other names, and the metrics of the window', async () => {
    const { user } = await openPage();
    await user.click(screen.getByRole('row', { name: /Rack vLLM/ }));
    await user.click(within(sheet()).getByRole('tab', { name: 'Models 2' }));
    const lines = within(sheet()).getAllByRole('listitem');
    expect(lines[0]).toHaveTextContent(`qwen3also served as: qwen, q3${(32768).toLocaleString()} ctx`);
    expect(lines[1]).toHaveTextContent('tiny—Prompted tools');
    await user.click(within(sheet()).getByRole('tab', { name: 'Metrics' }));
    expect(await within(sheet()).findByText('Rolling 15 minute window.')).toBeInTheDocument();
    const rows = within(within(sheet()).getByRole('table')).getAllByRole('row');
    expect(rows.map((row) => row.textContent)).toEqual([
      'ModelIn-flightReqErrTTFT p50Tok/s',
      `all models1${(1200).toLocaleString()}320040.0`,
    ]);
    expect(within(sheet()).getByText('No per-model traffic in this window.')).toBeInTheDocument();
  });

  it('deletes after the confirmation, closing dialog and sheet', async () => {
    const { user, fetch } = await openPage();
    await user.click(screen.getByRole('row', { name: /Spare/ }));
    await user.click(within(sheet()).getByRole('button', { name: 'Delete' }));
    const confirm = screen.getByRole('dialog', { name: 'Delete Spare?' });
    await user.click(within(confirm).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(toast.success).toHaveBeenCalledWith('Endpoint deleted'));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(fetch.requests.some((request) => request.method === 'DELETE')).toBe(true);
  });

  it('a refused delete keeps the confirmation open', async () => {
    const { user } = await openPage(undefined, {
      'DELETE /admin/endpoints/spare': () => Response.json({ detail: 'in use' }, { status: 409 }),
    });
    await user.click(screen.getByRole('button', { name: 'Delete Spare' }));
    expect(screen.queryByRole('dialog', { name: 'Spare' })).toBeNull();
    await user.click(
      within(screen.getByRole('dialog', { name: 'Delete Spare?' })).getByRole('button', { name: 'Delete' }),
    );
    await waitFor(() =>
      expect(toast.error).toHaveBeenCalledWith('Could not delete the endpoint', { description: 'in use' }),
    );
    expect(screen.getByRole('dialog', { name: 'Delete Spare?' })).toBeInTheDocument();
  });
});
