// The live load of the server's host, its database and every endpoint, asked for every 5 seconds; the last
// answer stays on screen while the next one is on its way or fails.
import { useQuery } from '@tanstack/react-query';
import { ServerCrash } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { formatByteSize } from '../../core/byte_size';
import { Badge, Button, EmptyState, type BadgeTone } from '../../core/kit';
import { METRICS_POLL_MS } from '../api/admin_keys';
import { systemMetricsQuery } from '../api/admin_queries';
import type { SystemMetrics } from '../api/records';
import { AdminPage, PageEmpty, RefreshIndicator } from '../kit/admin_page';
import { SAMPLE_LIMIT, useAnswerSamples } from '../kit/answer_samples';
import { DASH, formatDateTime, formatFixed } from '../kit/display';
import { StatTile } from '../kit/stat_tile';
import { TrendBox } from '../kit/trend_box';
import { EndpointLoadCard } from './endpoint_load_card';
import { foldServerTrends, formatUptime, NO_TRENDS } from './server_figures';
import './server_page.css';

const SANDBOX_TONES: Record<string, BadgeTone> = {
  full: 'success',
  unavailable: 'warning',
  runtime: 'warning',
  off: 'neutral',
};

function bytes(value: number | null | undefined): string {
  return typeof value === 'number' ? formatByteSize(value) : DASH;
}

function SandboxFact({ sandbox }: { sandbox: string }) {
  const { t } = useTranslation('admin');
  const tone = SANDBOX_TONES[sandbox];
  if (!tone) return <span>{DASH}</span>;
  return (
    <span className="admin-server__sandbox">
      <Badge tone={tone}>{t(`server.sandbox.${sandbox}`)}</Badge>
      {sandbox !== 'full' && <span className="admin-muted">{t(`server.sandbox.${sandbox}Hint`)}</span>}
    </span>
  );
}

function Placeholder() {
  const { t } = useTranslation('common');
  return (
    <div className="admin-server__placeholder" aria-busy="true" aria-label={t('state.loading')} role="status">
      <div className="admin-server__ghost admin-server__ghost--bar" />
      <div className="admin-stats">
        {[0, 1, 2, 3].map((index) => (
          <div key={index} className="admin-server__ghost admin-server__ghost--tile" />
        ))}
      </div>
      <div className="admin-server__trends">
        <div className="admin-server__ghost admin-server__ghost--chart" />
        <div className="admin-server__ghost admin-server__ghost--chart" />
      </div>
      <div className="admin-server__ghost admin-server__ghost--large" />
    </div>
  );
}

function ServerBody({ metrics, trends }: { metrics: SystemMetrics; trends: typeof NO_TRENDS }) {
  const { t } = useTranslation('admin');
  const { cpu, memory, disk } = metrics.host ?? {};
  const memoryHint = [
    t('server.tiles.memoryHint', { size: bytes(memory?.process_rss_bytes) }),
    ...(typeof memory?.limit_bytes === 'number'
      ? [t('server.tiles.memoryLimit', { size: bytes(memory.limit_bytes) })]
      : []),
  ].join(' · ');
  return (
    <>
      <dl className="admin-server__facts">
        <div>
          <dt>{t('server.facts.version')}</dt>
          <dd className="admin-mono">{metrics.core.version || DASH}</dd>
        </div>
        <div>
          <dt>{t('server.facts.uptime')}</dt>
          <dd>{formatUptime(metrics.core.uptime_s)}</dd>
        </div>
        <div>
          <dt>{t('server.facts.started')}</dt>
          <dd>{formatDateTime(metrics.core.started_at)}</dd>
        </div>
        <div>
          <dt>{t('server.facts.code')}</dt>
          <dd>
            <SandboxFact sandbox={metrics.core.sandbox} />
          </dd>
        </div>
      </dl>
      <div className="admin-stats">
        <StatTile
          label={t('server.tiles.cpu')}
          value={formatFixed(cpu?.percent, 1)}
          suffix={typeof cpu?.percent === 'number' ? '%' : undefined}
          hint={t('server.tiles.cpuHint', {
            one: formatFixed(cpu?.load_1, 2),
            five: formatFixed(cpu?.load_5, 2),
            fifteen: formatFixed(cpu?.load_15, 2),
            cores: formatFixed(cpu?.cores, 0),
          })}
        />
        <StatTile
          label={t('server.tiles.memory')}
          value={bytes(memory?.used_bytes)}
          suffix={`/ ${bytes(memory?.total_bytes)}`}
          hint={memoryHint}
        />
        <StatTile
          label={t('server.tiles.disk')}
          value={bytes(disk?.free_bytes)}
          suffix={`/ ${bytes(disk?.total_bytes)}`}
          hint={<span className="admin-mono">{disk?.path || DASH}</span>}
        />
        <StatTile
          label={t('server.tiles.database')}
          value={bytes(metrics.database?.size_bytes)}
          hint={metrics.database?.engine || DASH}
        />
      </div>
      <div className="admin-server__trends">
        <TrendBox
          title={t('server.trends.cpu', { points: SAMPLE_LIMIT })}
          label={t('server.trends.cpuLabel')}
          values={trends.cpu}
          width={480}
          height={48}
        />
        <TrendBox
          title={t('server.trends.inFlight', { points: SAMPLE_LIMIT })}
          label={t('server.trends.inFlightLabel')}
          values={trends.inFlight}
          width={480}
          height={48}
        />
      </div>
      <section className="admin-server__endpoints" aria-labelledby="admin-server-endpoints">
        <h2 id="admin-server-endpoints" className="admin-section-title">
          {t('server.endpoints.title')}
        </h2>
        {metrics.endpoints.length === 0 ? (
          <EmptyState
            compact
            title={t('server.endpoints.empty')}
            description={t('server.endpoints.emptyHint')}
          />
        ) : (
          <div className="admin-server__cards">
            {metrics.endpoints.map((load) => (
              <EndpointLoadCard key={load.id} load={load} />
            ))}
          </div>
        )}
      </section>
    </>
  );
}

export function ServerPage() {
  const { t } = useTranslation('admin');
  const metrics = useQuery(systemMetricsQuery());
  const trends = useAnswerSamples(metrics.data, metrics.dataUpdatedAt, NO_TRENDS, foldServerTrends);
  return (
    <AdminPage
      title={t('server.title')}
      description={t('server.description')}
      actions={
        <RefreshIndicator
          fetching={metrics.isFetching && metrics.data !== undefined}
          text={t('server.refreshing', { seconds: METRICS_POLL_MS / 1000 })}
        />
      }
    >
      {metrics.data ? (
        <ServerBody metrics={metrics.data} trends={trends} />
      ) : metrics.isError ? (
        <PageEmpty
          icon={<ServerCrash strokeWidth={1.5} />}
          title={t('server.unavailable')}
          description={t('server.unavailableHint')}
          action={<Button onClick={() => void metrics.refetch()}>{t('common.retry')}</Button>}
        />
      ) : (
        <Placeholder />
      )}
    </AdminPage>
  );
}
