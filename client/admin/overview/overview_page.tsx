// Live routing metrics of the whole fleet and of each endpoint, each polled every 5 seconds on its own, with a
// five-minute trend of generation speed that starts empty on every visit.
import { useQueries, useQuery } from '@tanstack/react-query';
import { Badge } from '../../core/kit';
import { Table, type TableColumn } from '../../core/kit/table/table';
import { METRICS_POLL_MS } from '../api/admin_keys';
import { endpointMetricsQuery, endpointsQuery, overviewMetricsQuery } from '../api/admin_queries';
import type { EndpointMetrics, EndpointRecord, OverviewMetrics } from '../api/records';
import { AdminPage, RefreshIndicator } from '../kit/admin_page';
import { appendSample, SAMPLE_LIMIT, useAnswerSamples } from '../kit/answer_samples';
import { DASH, formatCount, formatFixed } from '../kit/display';
import { HealthDot } from '../kit/health_dot';
import { StatTile } from '../kit/stat_tile';
import { TrendBox } from '../kit/trend_box';
import { OVERVIEW_TEXTS } from './overview_texts';

const TEXTS = OVERVIEW_TEXTS;

const foldSpeed = (samples: number[], answer: OverviewMetrics) =>
  appendSample(samples, answer.tokens_per_s?.avg);

/** A median of 0 means no first token was timed, so it shows like a missing one. */
export function ttftText(median: number | null | undefined): string {
  return typeof median === 'number' && median !== 0 ? TEXTS.msSuffix(formatFixed(median, 0)) : DASH;
}

type EndpointRow = { endpoint: EndpointRecord; metrics: EndpointMetrics | undefined };

const COLUMNS: readonly TableColumn<EndpointRow>[] = [
  {
    key: 'endpoint',
    heading: TEXTS.columns.endpoint,
    cell: ({ endpoint }) => (
      <span className="admin-endpoints__name">
        <HealthDot healthy={endpoint.healthy} />
        <span>{endpoint.name}</span>
        {!endpoint.enabled && <Badge>{TEXTS.disabled}</Badge>}
      </span>
    ),
  },
  {
    key: 'models',
    heading: TEXTS.columns.models,
    align: 'right',
    cell: ({ endpoint }) => formatCount(endpoint.models?.length),
  },
  {
    key: 'in_flight',
    heading: TEXTS.columns.inFlight,
    align: 'right',
    cell: ({ metrics }) => formatCount(metrics?.in_flight),
  },
  {
    key: 'tokens',
    heading: TEXTS.columns.tokens,
    align: 'right',
    cell: ({ metrics }) => formatFixed(metrics?.tokens_per_s?.avg, 1),
  },
  {
    key: 'ttft',
    heading: TEXTS.columns.ttft,
    align: 'right',
    cell: ({ metrics }) => ttftText(metrics?.ttft_ms?.p50),
  },
  {
    key: 'last_error',
    heading: TEXTS.columns.lastError,
    width: '32%',
    cell: ({ endpoint }) => (
      <span className="admin-cut admin-overview__error" title={endpoint.last_error ?? undefined}>
        {endpoint.last_error || DASH}
      </span>
    ),
  },
];

export function OverviewPage() {
  const overview = useQuery(overviewMetricsQuery());
  const endpoints = useQuery(endpointsQuery());
  const list = endpoints.data ?? [];
  const perEndpoint = useQueries({ queries: list.map((endpoint) => endpointMetricsQuery(endpoint.id)) });
  const samples = useAnswerSamples(overview.data, overview.dataUpdatedAt, [] as number[], foldSpeed);
  const fleet = overview.data;
  const rows = list.map((endpoint, index) => ({ endpoint, metrics: perEndpoint[index]?.data }));
  return (
    <AdminPage
      title={TEXTS.title}
      description={TEXTS.description}
      actions={
        <RefreshIndicator
          fetching={overview.isFetching && fleet !== undefined}
          text={TEXTS.refreshing(METRICS_POLL_MS / 1000)}
        />
      }
    >
      <div className="admin-stats">
        <StatTile label={TEXTS.activeUsers} value={formatCount(fleet?.active_users_24h)} />
        <StatTile label={TEXTS.inFlight} value={formatCount(fleet?.in_flight)} />
        <StatTile
          label={TEXTS.requests}
          value={formatCount(fleet?.requests_total)}
          hint={fleet ? TEXTS.requestsHint(fleet.window_minutes) : undefined}
        />
        <StatTile
          label={TEXTS.errors}
          value={formatCount(fleet?.errors_total)}
          tone={(fleet?.errors_total ?? 0) > 0 ? 'warning' : 'default'}
        />
        <StatTile
          label={TEXTS.ttft}
          value={formatFixed(fleet?.ttft_ms?.p50, 0)}
          suffix={typeof fleet?.ttft_ms?.p50 === 'number' ? TEXTS.ms : undefined}
        />
        <StatTile label={TEXTS.tokens} value={formatFixed(fleet?.tokens_per_s?.avg, 1)} />
      </div>
      <TrendBox
        title={TEXTS.trend(SAMPLE_LIMIT)}
        label={TEXTS.trendLabel}
        values={samples}
        width={960}
        height={56}
      />
      <section aria-labelledby="admin-overview-endpoints">
        <h2 id="admin-overview-endpoints" className="admin-section-title">
          {TEXTS.endpoints}
        </h2>
        <Table label={TEXTS.endpoints} columns={COLUMNS} rows={rows} rowKey={(row) => row.endpoint.id} />
      </section>
    </AdminPage>
  );
}
