// The inference endpoints: a table of every endpoint with its health, models, weight and key, an editor sheet
// with the endpoint's models and live metrics, probing, and deletion after a confirmation.
import { useQuery } from '@tanstack/react-query';
import { Activity, Pencil, Plus, Server, Trash2 } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from '../../core/toast/toast';
import { Badge, Button, IconButton } from '../../core/kit';
import { Table, type TableColumn } from '../../core/kit/table/table';
import { endpointsQuery } from '../api/admin_queries';
import type { EndpointRecord, ProbeResult } from '../api/records';
import { AdminPage, PageEmpty, PageSpinner } from '../kit/admin_page';
import { ConfirmDialog } from '../kit/confirm_dialog';
import { DASH, formatCount, formatRelativeAge } from '../kit/display';
import { HealthDot } from '../kit/health_dot';
import { RowActions } from '../kit/row_actions';
import { useRefilledForm } from '../kit/use_refilled_form';
import { useEndpointActions } from './endpoint_actions';
import { endpointWriteBody, formFromRecord, isNonEmptyObject, NEW_ENDPOINT_FORM } from './endpoint_form';
import { EndpointSheet, type SheetTab } from './endpoint_sheet';
import { ENDPOINT_TEXTS } from './endpoint_texts';
import './endpoints_page.css';

const NEW = 'new';
const TEXTS = ENDPOINT_TEXTS;

interface RowHandlers {
  probe: (record: EndpointRecord) => void;
  edit: (record: EndpointRecord) => void;
  remove: (record: EndpointRecord) => void;
}

function endpointColumns(handlers: RowHandlers): TableColumn<EndpointRecord>[] {
  return [
    {
      key: 'name',
      heading: TEXTS.columns.name,
      cell: (row) => (
        <span className="admin-endpoints__name">
          <HealthDot healthy={row.healthy} />
          <span>{row.name}</span>
          {isNonEmptyObject(row.request_overrides) && <Badge tone="accent">{TEXTS.overrides}</Badge>}
        </span>
      ),
    },
    { key: 'base_url', heading: TEXTS.columns.baseUrl, mono: true, cell: (row) => row.base_url },
    {
      key: 'models',
      heading: TEXTS.columns.models,
      align: 'right',
      cell: (row) => formatCount(row.models.length),
    },
    { key: 'weight', heading: TEXTS.columns.weight, align: 'right', cell: (row) => formatCount(row.weight) },
    {
      key: 'enabled',
      heading: TEXTS.columns.enabled,
      cell: (row) =>
        row.enabled ? (
          <Badge tone="success">{TEXTS.enabledBadge}</Badge>
        ) : (
          <Badge>{TEXTS.disabledBadge}</Badge>
        ),
    },
    { key: 'key', heading: TEXTS.columns.key, cell: (row) => (row.api_key_set ? TEXTS.keySet : DASH) },
    {
      key: 'checked',
      heading: TEXTS.columns.checked,
      cell: (row) => (row.last_checked_at ? formatRelativeAge(row.last_checked_at) : TEXTS.never),
    },
    {
      key: 'actions',
      heading: <span className="admin-visually-hidden">{TEXTS.columns.actions}</span>,
      align: 'right',
      cell: (row) => (
        <RowActions>
          <IconButton
            size="sm"
            label={TEXTS.probeRow(row.name)}
            icon={<Activity size={15} />}
            onClick={() => handlers.probe(row)}
          />
          <IconButton
            size="sm"
            label={TEXTS.editRow(row.name)}
            icon={<Pencil size={15} />}
            onClick={() => handlers.edit(row)}
          />
          <IconButton
            size="sm"
            variant="danger"
            label={TEXTS.deleteRow(row.name)}
            icon={<Trash2 size={15} />}
            onClick={() => handlers.remove(row)}
          />
        </RowActions>
      ),
    },
  ];
}

export function EndpointsPage() {
  const { t } = useTranslation('admin');
  const endpoints = useQuery(endpointsQuery());
  const [shown, setShown] = useState<string | null>(null);
  const [tab, setTab] = useState<SheetTab>('details');
  const [probeResult, setProbeResult] = useState<{ id: string; result: ProbeResult } | null>(null);
  const [pendingDelete, setPendingDelete] = useState<EndpointRecord | null>(null);
  const record =
    shown !== null && shown !== NEW ? endpoints.data?.find((entry) => entry.id === shown) : undefined;
  const [form, setForm] = useRefilledForm(shown, () => (record ? formFromRecord(record) : NEW_ENDPOINT_FORM));

  const open = (id: string | null) => {
    setShown(id);
    setTab('details');
    setProbeResult(null);
  };
  const { save, remove, probe } = useEndpointActions({
    onSaved: () => open(null),
    onDeleted: () => {
      setPendingDelete(null);
      open(null);
    },
    onProbed: (id, result) => setProbeResult({ id, result }),
  });
  const startProbe = (id: string) => probe.mutate(id);
  const columns = endpointColumns({
    probe: (row) => {
      open(row.id);
      startProbe(row.id);
    },
    edit: (row) => open(row.id),
    remove: (row) => setPendingDelete(row),
  });

  const submit = () => {
    const outcome = endpointWriteBody(form);
    if ('refusal' in outcome) {
      toast.error(outcome.refusal, outcome.detail ? { description: outcome.detail } : undefined);
      return;
    }
    save.mutate({ id: record ? record.id : null, body: outcome.body });
  };

  const newButton = (
    <Button variant="primary" leadingIcon={<Plus size={16} />} onClick={() => open(NEW)}>
      {TEXTS.newEndpoint}
    </Button>
  );
  return (
    <AdminPage
      title={TEXTS.title}
      description={`${TEXTS.description}${t('endpoints.probeHint')}`}
      actions={newButton}
    >
      {endpoints.isPending ? (
        <PageSpinner />
      ) : endpoints.data?.length ? (
        <Table
          label={TEXTS.tableLabel}
          columns={columns}
          rows={endpoints.data}
          rowKey={(row) => row.id}
          selectedKey={record?.id ?? null}
          onRowClick={(row) => open(row.id)}
        />
      ) : (
        <PageEmpty
          icon={<Server strokeWidth={1.5} />}
          title={TEXTS.emptyTitle}
          description={TEXTS.emptyDescription}
          action={newButton}
        />
      )}
      <EndpointSheet
        open={shown === NEW || record !== undefined}
        record={record}
        form={form}
        onFormChange={setForm}
        tab={tab}
        onTabChange={setTab}
        probeResult={record && probeResult?.id === record.id ? probeResult.result : null}
        probing={probe.isPending && probe.variables === record?.id}
        onProbe={() => record && startProbe(record.id)}
        saving={save.isPending}
        onSave={submit}
        onDelete={() => record && setPendingDelete(record)}
        onClose={() => open(null)}
      />
      <ConfirmDialog
        open={pendingDelete !== null}
        title={TEXTS.deleteTitle(pendingDelete?.name)}
        description={TEXTS.deleteDescription}
        onConfirm={() => remove.mutateAsync(pendingDelete!.id)}
        onClose={() => setPendingDelete(null)}
      />
    </AdminPage>
  );
}
