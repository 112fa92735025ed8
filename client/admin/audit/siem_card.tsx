// Delivery of audit entries to outside collectors: the settings of the syslog and HEC sinks, edited on top of
// the settings record so that only what was changed is saved, and the sinks' delivery figures with a test.
import { useQuery } from '@tanstack/react-query';
import { Save, Send } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Badge, Button, Input, Spinner } from '../../core/kit';
import { Card, CardHeader } from '../../core/kit/card/card';
import { Select } from '../../core/kit/field/select';
import { Textarea } from '../../core/kit/field/textarea';
import { Table, type TableColumn } from '../../core/kit/table/table';
import { settingsQuery } from '../api/admin_queries';
import { sinkStatusQuery, type SinkStatus } from '../api/usage_audit';
import { DASH, formatCount } from '../kit/display';
import { useDeliveryActions } from './audit_actions';
import {
  DELIVERY_EXAMPLES,
  deliveryChanges,
  deliveryForm,
  hasDeliveryChanges,
  KEEP_TOKEN,
  SYSLOG_FORMATS,
  type DeliveryEdits,
  type DeliveryField,
  type TokenControl,
} from './delivery';
import { HecTokenControl } from './hec_token_control';

function SinkTable({ sinks }: { sinks: readonly SinkStatus[] }) {
  const { t } = useTranslation('admin');
  const columns: TableColumn<SinkStatus>[] = [
    { key: 'name', heading: t('audit.sinks.col.sink'), mono: true, cell: (sink) => sink.name },
    {
      key: 'state',
      heading: t('audit.sinks.col.state'),
      cell: (sink) =>
        sink.enabled ? (
          <Badge tone="success">{t('common.enabled')}</Badge>
        ) : (
          <Badge>{t('common.disabled')}</Badge>
        ),
    },
    {
      key: 'delivered',
      heading: t('audit.sinks.col.delivered'),
      align: 'right',
      cell: (sink) => formatCount(sink.delivered),
    },
    {
      key: 'dropped',
      heading: t('audit.sinks.col.dropped'),
      align: 'right',
      cell: (sink) => (
        <span className={sink.dropped > 0 ? 'admin-audit__dropped' : undefined}>
          {formatCount(sink.dropped)}
        </span>
      ),
    },
    {
      key: 'last_error',
      heading: t('audit.sinks.col.lastError'),
      cell: (sink) => <span className="admin-audit__sink-error">{sink.last_error || DASH}</span>,
    },
  ];
  return (
    <Table label={t('audit.sinks.status')} columns={columns} rows={sinks} rowKey={(sink) => sink.name} />
  );
}

export function SiemCard() {
  const { t } = useTranslation('admin');
  const settings = useQuery(settingsQuery());
  const sinks = useQuery(sinkStatusQuery());
  const [edits, setEdits] = useState<DeliveryEdits>({});
  const [token, setToken] = useState<TokenControl>(KEEP_TOKEN);
  const actions = useDeliveryActions({
    onSaved: () => {
      setEdits({});
      setToken(KEEP_TOKEN);
    },
  });
  const form = deliveryForm(settings.data, edits);
  const edit = (field: DeliveryField) => (event: { target: { value: string } }) =>
    setEdits((current) => ({ ...current, [field]: event.target.value }));

  return (
    <Card className="admin-audit__card">
      <CardHeader
        title={t('audit.sinks.title')}
        description={t('audit.sinks.description')}
        actions={
          <Button
            variant="primary"
            leadingIcon={<Save size={16} />}
            disabled={!settings.data || !hasDeliveryChanges(edits, token)}
            loading={actions.save.isPending}
            onClick={() => actions.save.mutate(deliveryChanges(edits, token))}
          >
            {t('audit.sinks.save')}
          </Button>
        }
      />
      {settings.data ? (
        <div className="admin-audit__fields">
          <div className="admin-audit__pair">
            <Input
              className="admin-mono-field"
              label={t('audit.sinks.syslogUrl')}
              hint={t('audit.sinks.syslogUrlHint')}
              placeholder={DELIVERY_EXAMPLES.syslogUrl}
              value={form.audit_syslog_url}
              onChange={edit('audit_syslog_url')}
            />
            <Select
              label={t('audit.sinks.format')}
              value={form.audit_syslog_format}
              onChange={edit('audit_syslog_format')}
            >
              {SYSLOG_FORMATS.map((format) => (
                <option key={format.value} value={format.value}>
                  {format.label}
                </option>
              ))}
            </Select>
          </div>
          <Textarea
            className="admin-mono-field"
            label={t('audit.sinks.ca')}
            hint={t('audit.sinks.caHint')}
            placeholder={DELIVERY_EXAMPLES.ca}
            minRows={2}
            maxRows={6}
            value={form.audit_syslog_ca}
            onChange={edit('audit_syslog_ca')}
          />
          <Input
            className="admin-mono-field"
            label={t('audit.sinks.hecUrl')}
            hint={t('audit.sinks.hecUrlHint')}
            placeholder={DELIVERY_EXAMPLES.hecUrl}
            value={form.audit_hec_url}
            onChange={edit('audit_hec_url')}
          />
          <HecTokenControl stored={settings.data.audit_hec_token_set} control={token} onChange={setToken} />
        </div>
      ) : (
        <Spinner size="sm" />
      )}
      <div className="admin-audit__status">
        <div className="admin-audit__status-head">
          <h3 className="admin-section-title">{t('audit.sinks.status')}</h3>
          <Button
            size="sm"
            leadingIcon={<Send size={14} />}
            loading={actions.test.isPending}
            onClick={() => actions.test.mutate()}
          >
            {t('audit.sinks.test')}
          </Button>
        </div>
        {sinks.isPending ? (
          <Spinner size="sm" />
        ) : sinks.data?.length ? (
          <SinkTable sinks={sinks.data} />
        ) : (
          <p className="admin-muted admin-audit__no-sinks">{t('audit.sinks.empty')}</p>
        )}
      </div>
    </Card>
  );
}
