// The audit log: the recorded events narrowed by filters that live in the address, paged by 50, each opening in
// a sheet; the JSONL export of a period; the chain's verification; and delivery to outside collectors.
import { useQuery } from '@tanstack/react-query';
import { Download, ScrollText, Search } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useSearchParams } from 'react-router';
import { Badge, Button, Input, Spinner } from '../../core/kit';
import { Select } from '../../core/kit/field/select';
import { Table, type TableColumn } from '../../core/kit/table/table';
import { useReducedMotion } from '../../core/motion/reduced_motion';
import { userChoicesQuery } from '../api/accounts';
import { auditPageQuery, type AuditEntry, type AuditFilter } from '../api/usage_audit';
import { AdminPage, PageEmpty, PageSpinner } from '../kit/admin_page';
import { useAuditExport, useChainVerification } from './audit_actions';
import {
  AUDIT_KINDS,
  auditFilter,
  auditOffset,
  auditRange,
  formatAuditTime,
  kindTone,
  withAuditFilter,
  withAuditOffset,
} from './audit_filters';
import { EntrySheet } from './entry_sheet';
import { IntegrityCard } from './integrity_card';
import type { Verification } from './integrity';
import { SiemCard } from './siem_card';
import './audit_page.css';

export function AuditPage() {
  const { t } = useTranslation('admin');
  const reducedMotion = useReducedMotion();
  const [params, setParams] = useSearchParams();
  const filter = auditFilter(params);
  const offset = auditOffset(params);
  const page = useQuery(auditPageQuery(filter, offset));
  const users = useQuery(userChoicesQuery());
  const exporting = useAuditExport();
  const verify = useChainVerification();
  const [verification, setVerification] = useState<Verification>({ state: 'idle' });
  const [sheet, setSheet] = useState<{ entry: AuditEntry | null; open: boolean }>({
    entry: null,
    open: false,
  });

  const setFilter = (name: keyof AuditFilter) => (event: { target: { value: string } }) =>
    setParams(withAuditFilter(params, name, event.target.value), { replace: true });
  const goTo = (next: number) => setParams(withAuditOffset(params, next), { replace: true });
  const runVerify = () =>
    verify.mutate(undefined, {
      onSuccess: (result) => setVerification({ state: 'done', result }),
      onError: () => setVerification({ state: 'failed' }),
    });

  const columns: TableColumn<AuditEntry>[] = [
    {
      key: 'ts',
      heading: t('audit.col.timestamp'),
      mono: true,
      cell: (entry) => formatAuditTime(entry.ts),
    },
    {
      key: 'user',
      heading: t('audit.col.user'),
      cell: (entry) => entry.user?.username ?? <span className="admin-muted">{t('audit.systemUser')}</span>,
    },
    {
      key: 'kind',
      heading: t('audit.col.kind'),
      cell: (entry) => <Badge tone={kindTone(entry.kind)}>{entry.kind}</Badge>,
    },
    {
      key: 'summary',
      heading: t('audit.col.summary'),
      cell: (entry) => <span className="admin-audit__summary">{entry.summary}</span>,
    },
  ];
  const rows = page.data?.items ?? [];
  const total = page.data?.total ?? 0;
  const range = auditRange(offset, total);
  const state = page.isPending ? 'loading' : rows.length ? 'table' : 'empty';

  return (
    <AdminPage
      title={t('audit.title')}
      description={t('audit.description')}
      actions={
        <Button
          leadingIcon={<Download size={16} />}
          loading={exporting.isPending}
          onClick={() => exporting.mutate(filter)}
        >
          {t('audit.export')}
        </Button>
      }
    >
      <div className="admin-audit__filters">
        <Select label={t('audit.filter.user')} value={filter.user_id} onChange={setFilter('user_id')}>
          <option value="">{t('audit.filter.everyone')}</option>
          {(users.data ?? []).map((user) => (
            <option key={user.id} value={user.id}>
              {user.username}
            </option>
          ))}
        </Select>
        <Select label={t('audit.filter.kind')} value={filter.kind} onChange={setFilter('kind')}>
          <option value="">{t('audit.filter.allKinds')}</option>
          {AUDIT_KINDS.map((kind) => (
            <option key={kind} value={kind}>
              {kind}
            </option>
          ))}
        </Select>
        <Input type="date" label={t('audit.filter.from')} value={filter.from} onChange={setFilter('from')} />
        <Input type="date" label={t('audit.filter.to')} value={filter.to} onChange={setFilter('to')} />
        <Input
          className="admin-audit__search"
          type="search"
          label={t('audit.filter.search')}
          placeholder={t('audit.filter.searchPlaceholder')}
          leadingIcon={<Search size={16} />}
          value={filter.q}
          onChange={setFilter('q')}
        />
      </div>
      <div className="admin-audit__results">
        {page.isFetching && !page.isPending && (
          <span className="admin-audit__refetch">
            <Spinner size="sm" decorative />
          </span>
        )}
        <div key={state} className="admin-audit__state" data-animated={reducedMotion ? undefined : ''}>
          {state === 'loading' && <PageSpinner />}
          {state === 'empty' && (
            <PageEmpty
              icon={<ScrollText strokeWidth={1.5} />}
              title={t('audit.empty.title')}
              description={t('audit.empty.description')}
            />
          )}
          {state === 'table' && (
            <Table
              label={t('audit.title')}
              columns={columns}
              rows={rows}
              rowKey={(entry) => entry.id}
              onRowClick={(entry) => setSheet({ entry, open: true })}
            />
          )}
        </div>
        {state !== 'loading' && (
          <div className="admin-audit__pager">
            <span>{t('audit.pagination.range', { from: range.from, to: range.to, total })}</span>
            <Button size="sm" disabled={!range.hasPrevious} onClick={() => goTo(range.previous)}>
              {t('audit.pagination.prev')}
            </Button>
            <Button size="sm" disabled={!range.hasNext} onClick={() => goTo(range.next)}>
              {t('audit.pagination.next')}
            </Button>
          </div>
        )}
      </div>
      <IntegrityCard verification={verification} verifying={verify.isPending} onVerify={runVerify} />
      <SiemCard />
      <EntrySheet
        entry={sheet.entry}
        open={sheet.open}
        onClose={() => setSheet((current) => ({ ...current, open: false }))}
      />
    </AdminPage>
  );
}
