// One endpoint of the fleet on the Server page: health, address, error count, four live figures, the last
// error, and the inference engine's own figures when the node publishes them.
import { useTranslation } from 'react-i18next';
import { Badge, Tooltip } from '../../core/kit';
import type { EndpointLoad, EngineFigures } from '../api/records';
import { DASH, formatCount, formatFixed } from '../kit/display';
import { HealthDot } from '../kit/health_dot';
import { cachePercent } from './server_figures';

function Figure({ label, value }: { label: string; value: string }) {
  return (
    <div className="admin-server__figure">
      <dt>{label}</dt>
      <dd>{value}</dd>
    </div>
  );
}

function EngineBox({ engine }: { engine: EngineFigures }) {
  const { t } = useTranslation('admin');
  const cache = cachePercent(engine.gpu_cache_usage);
  return (
    <div className="admin-server__engine">
      <div className="admin-server__engine-head">
        <span>{t('server.endpoints.engine', { kind: engine.kind })}</span>
        <span>{cache ? `${cache.text}%` : DASH}</span>
      </div>
      <div
        className="admin-server__meter"
        role="meter"
        aria-label={t('server.endpoints.cache')}
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={cache?.meter ?? 0}
      >
        <span style={{ width: `${cache?.meter ?? 0}%` }} />
      </div>
      <dl className="admin-server__figures">
        <Figure label={t('server.endpoints.running')} value={formatFixed(engine.requests_running, 0)} />
        <Figure label={t('server.endpoints.waiting')} value={formatFixed(engine.requests_waiting, 0)} />
        <Figure label={t('server.endpoints.promptTokens')} value={formatCount(engine.prompt_tokens_total)} />
        <Figure
          label={t('server.endpoints.generatedTokens')}
          value={formatCount(engine.generation_tokens_total)}
        />
      </dl>
    </div>
  );
}

export function EndpointLoadCard({ load }: { load: EndpointLoad }) {
  const { t } = useTranslation('admin');
  const errors = load.requests?.errors ?? 0;
  const ttft = [load.ttft_ms?.p50, load.ttft_ms?.p95].map((value) => formatFixed(value, 0)).join(' / ');
  return (
    <article className="admin-server__card" aria-label={load.name}>
      <div className="admin-server__card-head">
        <div className="admin-server__card-name">
          <HealthDot healthy={load.healthy} />
          <span className="admin-cut">{load.name}</span>
          {!load.enabled && <Badge>{t('server.endpoints.disabled')}</Badge>}
        </div>
        <Badge tone={errors > 0 ? 'warning' : 'neutral'}>{t('server.endpoints.errors', { errors })}</Badge>
      </div>
      <Tooltip content={load.base_url}>
        <span className="admin-cut admin-mono admin-muted" tabIndex={0}>
          {load.base_url}
        </span>
      </Tooltip>
      <dl className="admin-server__figures">
        <Figure label={t('server.endpoints.inFlight')} value={formatCount(load.in_flight)} />
        <Figure label={t('server.endpoints.ttft')} value={ttft} />
        <Figure label={t('server.endpoints.tokens')} value={formatFixed(load.tokens_per_s?.avg, 1)} />
        <Figure label={t('server.endpoints.requests')} value={formatCount(load.requests?.total)} />
      </dl>
      {load.last_error && (
        <Tooltip content={load.last_error}>
          <p className="admin-cut admin-server__error" tabIndex={0}>
            {t('server.endpoints.lastError')}: {load.last_error}
          </p>
        </Tooltip>
      )}
      {load.engine ? (
        <EngineBox engine={load.engine} />
      ) : (
        <p className="admin-muted admin-server__no-engine">{t('server.endpoints.noEngine')}</p>
      )}
    </article>
  );
}
