// An endpoint's live routing metrics, polled while this tab is shown: the endpoint's totals and one row per
// model that had traffic in the window.
import { useQuery } from '@tanstack/react-query';
import { Table, type TableColumn } from '../../core/kit/table/table';
import { endpointMetricsQuery } from '../api/admin_queries';
import type { MetricsBlock } from '../api/records';
import { PageSpinner } from '../kit/admin_page';
import { formatCount, formatFixed } from '../kit/display';
import { ENDPOINT_TEXTS } from './endpoint_texts';

const TEXTS = ENDPOINT_TEXTS.metrics;

type MetricsRow = { key: string; model: string; block: MetricsBlock };

const COLUMNS: readonly TableColumn<MetricsRow>[] = [
  { key: 'model', heading: TEXTS.model, mono: true, cell: (row) => row.model },
  {
    key: 'in_flight',
    heading: TEXTS.inFlight,
    align: 'right',
    cell: (row) => formatCount(row.block.in_flight),
  },
  {
    key: 'requests',
    heading: TEXTS.requests,
    align: 'right',
    cell: (row) => formatCount(row.block.requests_total),
  },
  {
    key: 'errors',
    heading: TEXTS.errors,
    align: 'right',
    cell: (row) => formatCount(row.block.errors_total),
  },
  { key: 'ttft', heading: TEXTS.ttft, align: 'right', cell: (row) => formatFixed(row.block.ttft_ms?.p50, 0) },
  {
    key: 'tokens',
    heading: TEXTS.tokens,
    align: 'right',
    cell: (row) => formatFixed(row.block.tokens_per_s?.avg, 1),
  },
];

export function MetricsTab({ endpointId }: { endpointId: string }) {
  const metrics = useQuery(endpointMetricsQuery(endpointId));
  if (!metrics.data) return <PageSpinner />;
  const perModel = Object.entries(metrics.data.per_model ?? {});
  const rows: MetricsRow[] = [
    { key: 'all', model: TEXTS.allModels, block: metrics.data },
    ...perModel.map(([model, block]) => ({ key: `model:${model}`, model, block })),
  ];
  return (
    <div className="admin-metrics">
      <p className="admin-muted admin-sheet-note">{TEXTS.window(metrics.data.window_minutes)}</p>
      <Table label={TEXTS.label} columns={COLUMNS} rows={rows} rowKey={(row) => row.key} />
      {perModel.length === 0 && <p className="admin-muted admin-sheet-note">{TEXTS.noPerModel}</p>}
    </div>
  );
}
