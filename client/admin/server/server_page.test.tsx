import { screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { adminKeys } from '../api/admin_keys';
import type { EndpointLoad, SystemMetrics } from '../api/records';
import { renderAdmin, routeAnswers } from '../testing/render_admin';

const LOAD: EndpointLoad = {
  id: 'e1',
  name: 'Rack 2 vLLM',
  base_url: 'http://10.0.0.7:8000/v1',
  enabled: false,
  healthy: true,
  in_flight: 3,
  ttft_ms: { p50: 181.6, p95: null },
  tokens_per_s: { avg: 42.25 },
  requests: { total: 12345, errors: 2 },
  last_error: 'upstream timed out',
  engine: {
    kind: 'vllm',
    gpu_cache_usage: 1.3,
    requests_running: 2,
    requests_waiting: null,
    prompt_tokens_total: 1000,
    generation_tokens_total: null,
  },
};

const METRICS: SystemMetrics = {
  core: { version: '0.9.1', uptime_s: 90061, started_at: '2026-01-01T00:00:00Z', sandbox: 'unavailable' },
  host: {
    cpu: { percent: null, load_1: 0.5, load_5: null, load_15: 1, cores: 8 },
    memory: { used_bytes: 1536, total_bytes: 10485760, process_rss_bytes: 2048, limit_bytes: null },
  },
  database: { size_bytes: 4096, engine: 'sqlite' },
  endpoints: [
    LOAD,
    { ...LOAD, id: 'e2', name: 'Spare', enabled: true, in_flight: 1, engine: null, last_error: null },
  ],
};

describe('server page', () => {
  it('shows facts, tiles and one card per endpoint', async () => {
    await renderAdmin('/admin/server', routeAnswers({ 'GET /admin/system/metrics': () => METRICS }));
    expect(await screen.findByText('1d 1h')).toBeInTheDocument();
    expect(screen.getByText('Code execution is withheld on this host.')).toBeInTheDocument();
    expect(screen.getByText('load 0.50 / — / 1.00 · 8 cores')).toBeInTheDocument();
    expect(screen.getByText('Core process 2 KB')).toBeInTheDocument();
    const card = screen.getByRole('article', { name: 'Rack 2 vLLM' });
    expect(card).toHaveTextContent('disabled');
    expect(card).toHaveTextContent('182 / —');
    expect(card).toHaveTextContent('Last error: upstream timed out');
    expect(card).toHaveTextContent('130%');
    expect(within(card).getByRole('meter', { name: 'KV cache' })).toHaveAttribute('aria-valuenow', '100');
    expect(screen.getByRole('article', { name: 'Spare' })).toHaveTextContent(
      'This node publishes no engine metrics.',
    );
    // One answer is one sample: too few for either line.
    expect(screen.getAllByText('collecting…')).toHaveLength(2);
  });

  it('samples requests in flight on every answer, identical ones included, and skips a null CPU', async () => {
    const { queryClient } = await renderAdmin(
      '/admin/server',
      routeAnswers({ 'GET /admin/system/metrics': () => METRICS }),
    );
    await screen.findByText('1d 1h');
    await queryClient.refetchQueries({ queryKey: adminKeys.systemMetrics });
    await waitFor(() =>
      expect(
        screen.getByRole('img', { name: 'Requests in flight over the last five minutes' }),
      ).toBeInTheDocument(),
    );
    const counters = [...document.querySelectorAll('.admin-trend__count')].map(
      (element) => element.textContent,
    );
    expect(counters).toEqual(['0 / 60', '2 / 60']);
  });

  it('offers a retry when the metrics never arrive', async () => {
    let answers = 0;
    const { user } = await renderAdmin(
      '/admin/server',
      routeAnswers({
        'GET /admin/system/metrics': () =>
          ++answers === 1 ? Response.json({ detail: 'nope' }, { status: 403 }) : METRICS,
      }),
    );
    expect(await screen.findByText('Server metrics are unavailable')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Retry' }));
    expect(await screen.findByText('1d 1h')).toBeInTheDocument();
  });
});
