import { screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as downloads from '../../core/api/downloads';
import { toast } from '../../core/toast/toast';
import type { UsageDay, UsageRow } from '../api/usage_audit';
import { renderAdmin, routeAnswers } from '../testing/render_admin';

vi.mock('../../core/toast/toast', () => ({ toast: { success: vi.fn(), error: vi.fn() } }));
beforeEach(() => vi.clearAllMocks());
vi.setConfig({ testTimeout: 20_000 });
const originalZone = process.env.TZ;
afterEach(() => {
  vi.useRealTimers();
  process.env.TZ = originalZone;
});

function row(key: string, requests: number, errors = 0): UsageRow {
  return {
    key,
    label: key,
    requests,
    prompt_tokens: requests * 1200,
    completion_tokens: requests * 300,
    reasoning_tokens: 0,
    tool_calls: 1,
    errors,
  };
}

function server({
  rows = [row('Lending', 1234, 2), row('Risk', 5)],
  days = [] as UsageDay[],
  csv = () => new Response('name,requests\n'),
} = {}) {
  return routeAnswers({
    'GET /admin/usage': (request) =>
      new URL(request.url).searchParams.get('format') === 'csv'
        ? csv()
        : { rows, totals: { ...row('', 1239, 2) } },
    'GET /admin/usage/summary': () => ({ rows: days }),
  });
}

const usageSearches = (requests: readonly Request[]) =>
  requests
    .filter((request) => new URL(request.url).pathname === '/api/v1/admin/usage')
    .map((request) => new URL(request.url).searchParams);

describe('usage page', () => {
  it('asks for the 30 days ending on the local date, by department, when the address has no filters', async () => {
    process.env.TZ = 'Pacific/Kiritimati';
    vi.useFakeTimers({ now: new Date('2026-03-10T11:30:00Z'), shouldAdvanceTime: true });
    const { fetch } = await renderAdmin('/admin/usage', server());
    await screen.findByText('Lending');
    expect(Object.fromEntries(usageSearches(fetch.requests)[0]!)).toEqual({
      from: '2026-02-10',
      to: '2026-03-11',
      group_by: 'department',
    });
  });

  it.each<[string, string, Record<string, string>]>([
    [
      'an unknown grouping asks by department',
      'group_by=team&from=2026-01-01&to=2026-01-31',
      { group_by: 'department' },
    ],
    ['a known grouping is sent', 'group_by=model&from=2026-01-01&to=2026-01-31', { group_by: 'model' }],
  ])('%s', async (_name, search, expected) => {
    const { fetch } = await renderAdmin(`/admin/usage?${search}`, server());
    await screen.findByText('Lending');
    expect(Object.fromEntries(usageSearches(fetch.requests)[0]!)).toEqual({
      from: '2026-01-01',
      to: '2026-01-31',
      ...expected,
    });
  });

  it('shows grouped counts, errors in the warning tone and the totals row', async () => {
    await renderAdmin('/admin/usage', server());
    const table = await screen.findByRole('table', { name: 'Usage' });
    const lending = within(table).getByText('Lending').closest('tr')!;
    expect(within(lending).getByText((1234).toLocaleString())).toBeTruthy();
    expect(within(lending).getByText('2').className).toContain('admin-usage__errors');
    const risk = within(table).getByText('Risk').closest('tr')!;
    const riskErrors = risk.lastElementChild!;
    expect(riskErrors.textContent).toBe('0');
    expect(riskErrors.querySelector('.admin-usage__errors')).toBeNull();
    const total = within(table).getByText('Total').closest('tr')!;
    expect(total.parentElement!.tagName).toBe('TFOOT');
    expect(within(total).getByText((1239).toLocaleString())).toBeTruthy();
  });

  it('shows the empty state when nothing was recorded', async () => {
    await renderAdmin('/admin/usage', server({ rows: [] }));
    expect(await screen.findByText('No usage')).toBeTruthy();
    expect(screen.getByText('Nothing was recorded for this range.')).toBeTruthy();
  });

  it.each<[string, UsageDay[], number, string | null]>([
    [
      'all days at zero show the empty text',
      [{ key: 'a', label: 'Mar 1', requests: 0 }],
      0,
      'Nothing recorded in this window.',
    ],
    ['no days show the empty text', [], 0, 'Nothing recorded in this window.'],
    [
      'each day draws one labelled bar',
      [
        { key: 'a', label: 'Mar 1', requests: 1 },
        { key: 'b', label: 'Mar 2', requests: 0 },
        { key: 'c', label: 'Mar 3', requests: 12 },
      ],
      3,
      null,
    ],
  ])('chart: %s', async (_name, days, bars, empty) => {
    await renderAdmin('/admin/usage', server({ days }));
    await screen.findByText('Lending');
    if (empty) {
      expect(await screen.findByText(empty)).toBeTruthy();
      return;
    }
    expect(await screen.findByRole('img', { name: 'Mar 1: 1 request' })).toBeTruthy();
    expect(screen.getByRole('img', { name: 'Mar 3: 12 requests' })).toBeTruthy();
    expect(screen.getAllByRole('img', { name: /requests?$/ })).toHaveLength(bars);
  });

  it('writes a changed grouping into the address and asks again', async () => {
    const { fetch, router, user } = await renderAdmin('/admin/usage?from=2026-01-01&to=2026-01-31', server());
    await screen.findByText('Lending');
    await user.selectOptions(screen.getByLabelText('Group by'), 'user');
    await waitFor(() => expect(usageSearches(fetch.requests).at(-1)?.get('group_by')).toBe('user'));
    expect(router.state.location.search).toBe('?from=2026-01-01&to=2026-01-31&group_by=user');
    expect(router.state.historyAction).toBe('REPLACE');
  });

  it.each<[string, () => Promise<boolean>, string | null]>([
    ['saved: the toast follows', () => Promise.resolve(true), 'Usage exported'],
    ['save dialog dismissed: nothing is claimed', () => Promise.resolve(false), null],
  ])('export %s', async (_name, answer, success) => {
    vi.useFakeTimers({ now: new Date('2026-03-10T23:30:00Z'), shouldAdvanceTime: true });
    process.env.TZ = 'Pacific/Kiritimati';
    const save = vi.spyOn(downloads, 'saveToFile').mockImplementation(answer);
    const { fetch, user } = await renderAdmin('/admin/usage?group_by=model', server());
    await screen.findByText('Lending');
    await user.click(screen.getByRole('button', { name: 'Export CSV' }));
    await waitFor(() => expect(save).toHaveBeenCalledOnce());
    expect(save.mock.calls[0]![1]).toBe('veyrak-usage-2026-03-10.csv');
    expect(Object.fromEntries(usageSearches(fetch.requests).at(-1)!)).toEqual({
      from: '2026-02-10',
      to: '2026-03-11',
      group_by: 'model',
      format: 'csv',
    });
    await waitFor(() =>
      expect(screen.getByRole('button', { name: 'Export CSV' })).not.toHaveAttribute('aria-busy'),
    );
    if (success) expect(toast.success).toHaveBeenCalledWith(success);
    else expect(toast.success).not.toHaveBeenCalled();
  });

  it('names a refused export in the failure toast', async () => {
    const save = vi.spyOn(downloads, 'saveToFile');
    await renderAdmin(
      '/admin/usage',
      server({ csv: () => new Response('no', { status: 403, statusText: 'Forbidden' }) }),
    );
    await screen.findByText('Lending');
    screen.getByRole('button', { name: 'Export CSV' }).click();
    await waitFor(() =>
      expect(toast.error).toHaveBeenCalledWith('Export failed', {
        description: 'Export failed: 403 Forbidden',
      }),
    );
    expect(save).not.toHaveBeenCalled();
  });
});
