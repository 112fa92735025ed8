import { screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { adminKeys } from '../api/admin_keys';
import type { OverviewMetrics } from '../api/records';
import { endpoint } from '../testing/fixtures';
import { renderAdmin, routeAnswers } from '../testing/render_admin';
import { ttftText } from './overview_page';

describe('time to first token column', () => {
  it.each<[number | null | undefined, string]>([
    [null, '—'],
    [undefined, '—'],
    [0, '—'],
    [181.4, '181 ms'],
  ])('%s shows %s', (median, text) => {
    expect(ttftText(median)).toBe(text);
  });
});

const fleet = (avg: number | null): OverviewMetrics => ({
  active_users_24h: 4,
  in_flight: 2,
  requests_total: 12345,
  errors_total: 1,
  window_minutes: 15,
  ttft_ms: { p50: 210.6 },
  tokens_per_s: { avg },
});

describe('overview page', () => {
  it('shows the fleet, samples only answers with a speed, and each endpoint with its own metrics', async () => {
    const speeds = [30, null, 40];
    const { queryClient } = await renderAdmin(
      '/admin/overview',
      routeAnswers({
        'GET /admin/metrics/overview': () => fleet(speeds.shift() ?? 50),
        'GET /admin/endpoints': () => ({
          items: [
            endpoint({
              id: 'a',
              name: 'Alpha',
              healthy: true,
              models: [{ id: 'm' }],
              last_error: 'upstream 502',
            }),
            endpoint({ id: 'b', name: 'Beta', enabled: false }),
          ],
        }),
        'GET /admin/endpoints/a/metrics': () => ({
          window_minutes: 15,
          in_flight: 2,
          requests_total: 10,
          errors_total: 0,
          ttft_ms: { p50: 0 },
          tokens_per_s: { avg: 33.33 },
          per_model: {},
        }),
        'GET /admin/endpoints/b/metrics': () => Response.json({ detail: 'gone' }, { status: 404 }),
      }),
    );
    expect(await screen.findByText((12345).toLocaleString())).toBeInTheDocument();
    expect(screen.getByText('last 15 min window')).toBeInTheDocument();
    for (let answer = 0; answer < 2; answer++) {
      await queryClient.refetchQueries({ queryKey: adminKeys.overviewMetrics });
    }
    await waitFor(() => expect(screen.getByText('2 / 60')).toBeInTheDocument());
    expect(
      screen.getByRole('img', { name: 'Tokens per second over the last five minutes' }),
    ).toBeInTheDocument();
    const table = screen.getByRole('table', { name: 'Endpoints' });
    await waitFor(() => expect(within(table).getAllByRole('row')[1]).toHaveTextContent('33.3'));
    const [, alpha, beta] = within(table).getAllByRole('row');
    expect([...alpha!.querySelectorAll('td')].map((cell) => cell.textContent)).toEqual([
      'Alpha',
      '1',
      '2',
      '33.3',
      '—',
      'upstream 502',
    ]);
    expect([...beta!.querySelectorAll('td')].map((cell) => cell.textContent)).toEqual([
      'Betadisabled',
      '0',
      '—',
      '—',
      '—',
      '—',
    ]);
  });

  it('shows dashes until the first answer', async () => {
    await renderAdmin('/admin/overview', () => new Promise<Response>(() => undefined));
    expect(screen.getAllByText('—')).toHaveLength(6);
    expect(screen.getByText('collecting…')).toBeInTheDocument();
  });
});
