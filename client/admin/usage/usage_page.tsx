// Usage: requests and tokens for a date range in one of four groupings, the fixed 30-day chart above them and
// the CSV export. The filters live in the address, so a reload or a shared link shows the same figures.
import { useQuery } from '@tanstack/react-query';
import { BarChart3, Download } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useSearchParams } from 'react-router';
import { Button, Input, Spinner } from '../../core/kit';
import { Select } from '../../core/kit/field/select';
import { Table, type TableColumn } from '../../core/kit/table/table';
import { useReducedMotion } from '../../core/motion/reduced_motion';
import {
  USAGE_GROUPINGS,
  usageQuery,
  usageSummaryQuery,
  type UsageCounters,
  type UsageRow,
} from '../api/usage_audit';
import { AdminPage, PageEmpty, PageSpinner } from '../kit/admin_page';
import { formatCount } from '../kit/display';
import { useUsageExport } from './usage_actions';
import { UsageChart } from './usage_chart';
import { defaultUsageRange, effectiveUsageQuery, withParam } from './usage_filters';
import './usage_page.css';

const COUNTERS: readonly [keyof UsageCounters, string][] = [
  ['requests', 'usage.col.requests'],
  ['prompt_tokens', 'usage.col.prompt'],
  ['completion_tokens', 'usage.col.completion'],
  ['reasoning_tokens', 'usage.col.reasoning'],
  ['tool_calls', 'usage.col.toolCalls'],
  ['errors', 'usage.col.errors'],
];

export function UsagePage() {
  const { t } = useTranslation('admin');
  const reducedMotion = useReducedMotion();
  const [params, setParams] = useSearchParams();
  // Worked out once, so a page left open past midnight keeps asking for the same window.
  const [defaults] = useState(() => defaultUsageRange(new Date()));
  const query = effectiveUsageQuery(params, defaults);
  const usage = useQuery(usageQuery(query));
  const summary = useQuery(usageSummaryQuery());
  const exporting = useUsageExport();
  const set = (name: string, value: string) => setParams(withParam(params, name, value), { replace: true });

  const columns: TableColumn<UsageRow>[] = [
    { key: 'name', heading: t('usage.col.name'), cell: (row) => row.label },
    ...COUNTERS.map(([field, heading]): TableColumn<UsageRow> => ({
      key: field,
      heading: t(heading),
      align: 'right',
      cell: (row) =>
        field === 'errors' && row.errors > 0 ? (
          <span className="admin-usage__errors">{formatCount(row.errors)}</span>
        ) : (
          formatCount(row[field])
        ),
    })),
  ];
  const rows = usage.data?.rows ?? [];
  const totals = usage.data?.totals;

  return (
    <AdminPage
      title={t('usage.title')}
      description={t('usage.description')}
      actions={
        <Button
          leadingIcon={<Download size={16} />}
          loading={exporting.isPending}
          onClick={() => exporting.mutate(query)}
        >
          {t('usage.export')}
        </Button>
      }
    >
      <div className="admin-usage__filters">
        <Input
          type="date"
          label={t('usage.from')}
          value={query.from}
          max={query.to}
          onChange={(event) => set('from', event.target.value)}
        />
        <Input
          type="date"
          label={t('usage.to')}
          value={query.to}
          min={query.from}
          onChange={(event) => set('to', event.target.value)}
        />
        <Select
          label={t('usage.groupBy')}
          value={query.group_by}
          onChange={(event) => set('group_by', event.target.value)}
        >
          {USAGE_GROUPINGS.map((grouping) => (
            <option key={grouping} value={grouping}>
              {t(`usage.group.${grouping}`)}
            </option>
          ))}
        </Select>
        {usage.isFetching && !usage.isPending && <Spinner size="sm" decorative />}
      </div>
      <section className="admin-usage__chart-box" aria-labelledby="admin-usage-chart-title">
        <h2 id="admin-usage-chart-title" className="admin-usage__chart-title">
          {t('usage.chart.title')}
        </h2>
        {summary.data ? <UsageChart days={summary.data} /> : <Spinner size="sm" />}
      </section>
      <div
        key={`${query.from}|${query.to}|${query.group_by}`}
        className="admin-usage__result"
        data-animated={reducedMotion ? undefined : ''}
      >
        {usage.isPending ? (
          <PageSpinner />
        ) : rows.length ? (
          <Table
            label={t('usage.title')}
            columns={columns}
            rows={rows}
            rowKey={(row) => row.key}
            footer={totals ? { ...totals, key: '', label: t('usage.totals') } : undefined}
          />
        ) : (
          <PageEmpty
            icon={<BarChart3 strokeWidth={1.5} />}
            title={t('usage.empty.title')}
            description={t('usage.empty.description')}
          />
        )}
      </div>
    </AdminPage>
  );
}
