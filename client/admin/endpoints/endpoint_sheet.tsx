// The editor of one endpoint: its form on "Details", and for an existing endpoint the discovered models and the
// live metrics on their own tabs; the last probe's result under the form.
import { Badge } from '../../core/kit';
import { Button, Input, Tooltip } from '../../core/kit';
import { Switch } from '../../core/kit/field/switch';
import { Textarea } from '../../core/kit/field/textarea';
import { Tabs } from '../../core/kit/tabs/tabs';
import { useTranslation } from 'react-i18next';
import type { EndpointRecord, ProbeResult } from '../api/records';
import { EditorSheet } from '../kit/editor_sheet';
import { isNonEmptyObject, parseOverrides, type EndpointForm } from './endpoint_form';
import { ENDPOINT_TEXTS } from './endpoint_texts';
import { MetricsTab } from './metrics_tab';
import { ModelsTab } from './models_tab';
import { ProbeResultBox } from './probe_result_box';

export type SheetTab = 'details' | 'models' | 'metrics';

const TEXTS = ENDPOINT_TEXTS.form;

function DetailsForm({
  form,
  onChange,
  record,
}: {
  form: EndpointForm;
  onChange: (form: EndpointForm) => void;
  record?: EndpointRecord;
}) {
  const overrides = parseOverrides(form.request_overrides);
  const set = <Key extends keyof EndpointForm>(key: Key, value: EndpointForm[Key]) =>
    onChange({ ...form, [key]: value });
  return (
    <div className="admin-endpoint-form">
      <Input
        label={TEXTS.name}
        placeholder={TEXTS.namePlaceholder}
        value={form.name}
        onChange={(event) => set('name', event.target.value)}
      />
      <Input
        className="admin-mono-field"
        label={TEXTS.baseUrl}
        placeholder={TEXTS.baseUrlPlaceholder}
        value={form.base_url}
        onChange={(event) => set('base_url', event.target.value)}
      />
      <Input
        type="password"
        autoComplete="new-password"
        label={TEXTS.apiKey}
        placeholder={record?.api_key_set ? TEXTS.storedKeyPlaceholder : TEXTS.noKeyPlaceholder}
        hint={record ? TEXTS.keepKeyHint : TEXTS.newKeyHint}
        value={form.api_key}
        onChange={(event) => set('api_key', event.target.value)}
      />
      <Input
        type="number"
        min={1}
        label={TEXTS.weight}
        hint={TEXTS.weightHint}
        value={form.weight}
        onChange={(event) => set('weight', event.target.value)}
      />
      <Switch
        label={TEXTS.enabled}
        description={TEXTS.enabledHint}
        checked={form.enabled}
        onCheckedChange={(enabled) => set('enabled', enabled)}
      />
      <div className="admin-endpoint-form__overrides">
        {isNonEmptyObject(overrides.value) && <Badge tone="accent">{ENDPOINT_TEXTS.overrides}</Badge>}
        <Textarea
          className="admin-mono-field"
          label={TEXTS.overrides}
          minRows={3}
          maxRows={14}
          spellCheck={false}
          placeholder="{}"
          hint={TEXTS.overridesHint}
          error={overrides.error ?? undefined}
          value={form.request_overrides}
          onChange={(event) => set('request_overrides', event.target.value)}
        />
      </div>
    </div>
  );
}

export interface EndpointSheetProps {
  open: boolean;
  record?: EndpointRecord;
  form: EndpointForm;
  onFormChange: (form: EndpointForm) => void;
  tab: SheetTab;
  onTabChange: (tab: SheetTab) => void;
  probeResult: ProbeResult | null;
  probing: boolean;
  onProbe: () => void;
  saving: boolean;
  onSave: () => void;
  onDelete: () => void;
  onClose: () => void;
}

export function EndpointSheet(props: EndpointSheetProps) {
  const { t } = useTranslation('admin');
  const { record, form, tab } = props;
  const details = (
    <>
      <DetailsForm form={form} onChange={props.onFormChange} record={record} />
      {props.probeResult && <ProbeResultBox result={props.probeResult} />}
    </>
  );
  return (
    <EditorSheet
      open={props.open}
      onClose={props.onClose}
      size="lg"
      title={record?.name || ENDPOINT_TEXTS.newEndpoint}
      description={record ? record.base_url : ENDPOINT_TEXTS.sheet.newDescription}
      onDelete={record ? props.onDelete : undefined}
      onSave={props.onSave}
      saving={props.saving}
      extraActions={
        <Tooltip content={t('endpoints.probeHint')}>
          <Button loading={props.probing} disabled={!record} onClick={props.onProbe}>
            {ENDPOINT_TEXTS.sheet.probe}
          </Button>
        </Tooltip>
      }
    >
      {record ? (
        <div className="admin-endpoint-sheet">
          <Tabs<SheetTab>
            aria-label={ENDPOINT_TEXTS.sheet.tabsLabel}
            value={tab}
            onChange={props.onTabChange}
            items={[
              { value: 'details', label: ENDPOINT_TEXTS.sheet.details },
              { value: 'models', label: ENDPOINT_TEXTS.sheet.models, count: record.models.length },
              { value: 'metrics', label: ENDPOINT_TEXTS.sheet.metrics },
            ]}
          />
          {tab === 'details' && details}
          {tab === 'models' && <ModelsTab models={record.models} />}
          {tab === 'metrics' && <MetricsTab endpointId={record.id} />}
        </div>
      ) : (
        details
      )}
    </EditorSheet>
  );
}
