// The installation's global switches. The page keeps only the fields the administrator changed on top of the
// loaded record, so a refetch never wipes unsaved edits and a save sends nothing it did not change.
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { Save } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from '../../core/toast/toast';
import { errorText } from '../../core/api/errors';
import { Button, Input } from '../../core/kit';
import { Card, CardHeader } from '../../core/kit/card/card';
import { Select } from '../../core/kit/field/select';
import { Switch } from '../../core/kit/field/switch';
import { Textarea } from '../../core/kit/field/textarea';
import { adminKeys } from '../api/admin_keys';
import { endpointsQuery, settingsQuery } from '../api/admin_queries';
import { saveSettings, type SettingsChanges, type SettingsRecord } from '../api/settings_record';
import { discoveredModels } from '../endpoints/discovered_models';
import { AdminPage, PageSpinner } from '../kit/admin_page';
import { EXAMPLES } from './examples';
import { NumberField } from './number_field';
import { changedSettings, isValidPublicAddress, normalisePublicAddress } from './settings_form';
import './settings_page.css';

type Form = Pick<SettingsRecord, keyof SettingsChanges & keyof SettingsRecord>;
type Setter = <Key extends keyof Form>(key: Key, value: Form[Key]) => void;

function SettingsCard({
  title,
  description,
  children,
}: {
  title: string;
  description: string;
  children: ReactNode;
}) {
  return (
    <Card className="admin-settings__card">
      <CardHeader title={title} description={description} />
      <div className="admin-settings__fields">{children}</div>
    </Card>
  );
}

function SettingsCards({ form, set, models }: { form: SettingsRecord; set: Setter; models: string[] }) {
  const { t } = useTranslation('admin');
  const publicValid = isValidPublicAddress(form.public_base_url);
  const modelChoices =
    form.default_model && !models.includes(form.default_model) ? [form.default_model, ...models] : models;
  return (
    <>
      <SettingsCard
        title={t('settings.instructions.title')}
        description={t('settings.instructions.description')}
      >
        <Textarea
          className="admin-mono-field"
          label={t('settings.instructions.label')}
          placeholder={t('settings.instructions.placeholder')}
          minRows={5}
          maxRows={16}
          value={form.global_instructions}
          onChange={(event) => set('global_instructions', event.target.value)}
        />
      </SettingsCard>
      <SettingsCard title={t('settings.webSearch.title')} description={t('settings.webSearch.description')}>
        <Switch
          label={t('settings.webSearch.enable')}
          description={t('settings.webSearch.enableHint')}
          checked={form.web_search_enabled}
          onCheckedChange={(on) => set('web_search_enabled', on)}
        />
        <Input
          className="admin-mono-field"
          label={t('settings.webSearch.url')}
          placeholder={EXAMPLES.searchUrl}
          hint={t('settings.webSearch.urlHint')}
          disabled={!form.web_search_enabled}
          value={form.web_search_url}
          onChange={(event) => set('web_search_url', event.target.value)}
        />
      </SettingsCard>
      <SettingsCard title={t('settings.retrieval.title')} description={t('settings.retrieval.description')}>
        <Input
          className="admin-mono-field"
          label={t('settings.retrieval.embedding')}
          placeholder={EXAMPLES.embeddingModel}
          hint={t('settings.retrieval.embeddingHint')}
          value={form.rag_embedding_model}
          onChange={(event) => set('rag_embedding_model', event.target.value)}
        />
        <Switch
          label={t('settings.retrieval.rerank')}
          description={t('settings.retrieval.rerankHint')}
          checked={form.rag_rerank_enabled}
          onCheckedChange={(on) => set('rag_rerank_enabled', on)}
        />
        <Input
          className="admin-mono-field"
          label={t('settings.retrieval.reranker')}
          placeholder={EXAMPLES.rerankModel}
          hint={t('settings.retrieval.rerankerHint')}
          disabled={!form.rag_rerank_enabled}
          value={form.rag_rerank_model}
          onChange={(event) => set('rag_rerank_model', event.target.value)}
        />
      </SettingsCard>
      <SettingsCard title={t('settings.ingestion.title')} description={t('settings.ingestion.description')}>
        <Switch
          label={t('settings.ingestion.ocr')}
          description={t('settings.ingestion.ocrHint')}
          checked={form.ocr_enabled}
          onCheckedChange={(on) => set('ocr_enabled', on)}
        />
        <Input
          className="admin-mono-field"
          label={t('settings.ingestion.languages')}
          placeholder={EXAMPLES.ocrLanguages}
          hint={t('settings.ingestion.languagesHint')}
          disabled={!form.ocr_enabled}
          value={form.ocr_languages}
          onChange={(event) => set('ocr_languages', event.target.value)}
        />
      </SettingsCard>
      <SettingsCard title={t('settings.code.title')} description={t('settings.code.description')}>
        <Switch
          label={t('settings.code.enable')}
          description={t('settings.code.enableHint')}
          checked={form.code_execution_enabled}
          onCheckedChange={(on) => set('code_execution_enabled', on)}
        />
        {form.code_execution_sandbox === 'full' ? (
          <p className="admin-settings__note" data-tone="success">
            {t('settings.code.sandboxFull')}
          </p>
        ) : (
          <p className="admin-settings__note" data-tone="warning">
            {t('settings.code.sandboxUnavailable')}
          </p>
        )}
      </SettingsCard>
      <SettingsCard title={t('settings.generation.title')} description={t('settings.generation.description')}>
        <Select
          label={t('settings.generation.defaultModel')}
          hint={t('settings.generation.defaultModelHint')}
          value={form.default_model ?? ''}
          onChange={(event) => set('default_model', event.target.value === '' ? null : event.target.value)}
        >
          <option value="">{t('settings.generation.noDefault')}</option>
          {modelChoices.map((model) => (
            <option key={model} value={model}>
              {model}
            </option>
          ))}
        </Select>
        <div className="admin-settings__numbers">
          <NumberField
            label={t('settings.generation.maxContext')}
            hint={t('settings.generation.maxContextHint')}
            min={1024}
            step={1024}
            value={form.max_context_tokens}
            onValueChange={(value) => set('max_context_tokens', value)}
          />
          <NumberField
            label={t('settings.generation.maxTokens')}
            hint={t('settings.generation.maxTokensHint')}
            min={0}
            step={256}
            value={form.max_tokens}
            onValueChange={(value) => set('max_tokens', value)}
          />
          <NumberField
            label={t('settings.generation.summary')}
            hint={t('settings.generation.summaryHint')}
            min={1024}
            step={1024}
            value={form.summary_threshold_tokens}
            onValueChange={(value) => set('summary_threshold_tokens', value)}
          />
        </div>
      </SettingsCard>
      <SettingsCard title={t('settings.branding.title')} description={t('settings.branding.description')}>
        <Input
          label={t('settings.branding.name')}
          value={form.brand_name}
          onChange={(event) => set('brand_name', event.target.value)}
        />
      </SettingsCard>
      <SettingsCard title={t('settings.sharing.title')} description={t('settings.sharing.description')}>
        <Input
          className="admin-mono-field"
          label={t('settings.sharing.address')}
          placeholder={EXAMPLES.publicAddress}
          hint={t('settings.sharing.addressHint')}
          error={publicValid ? undefined : t('settings.sharing.addressInvalid')}
          value={form.public_base_url}
          onChange={(event) => set('public_base_url', event.target.value)}
          onBlur={(event) => set('public_base_url', normalisePublicAddress(event.target.value))}
        />
      </SettingsCard>
    </>
  );
}

export function SettingsPage() {
  const { t } = useTranslation('admin');
  const queryClient = useQueryClient();
  const settings = useQuery(settingsQuery());
  const endpoints = useQuery(endpointsQuery());
  const [edits, setEdits] = useState<SettingsChanges>({});
  const form: SettingsRecord | undefined = settings.data && { ...settings.data, ...edits };
  const save = useMutation({
    mutationFn: (changes: SettingsChanges) => saveSettings(changes),
    onSuccess: async () => {
      toast.success(t('settings.saved'));
      await queryClient.invalidateQueries({ queryKey: adminKeys.settings });
      // The refetched record holds the saved values now; what still differs from it (typed while saving) stays.
      const saved = queryClient.getQueryData<SettingsRecord>(adminKeys.settings);
      if (saved) setEdits((current) => changedSettings(saved, current));
    },
    onError: (error) => toast.error(t('settings.saveFailed'), { description: errorText(error) }),
  });
  const set: Setter = (key, value) => setEdits((current) => ({ ...current, [key]: value }));
  const canSave = form !== undefined && isValidPublicAddress(form.public_base_url);
  return (
    <AdminPage
      title={t('settings.title')}
      description={t('settings.description')}
      actions={
        <Button
          variant="primary"
          leadingIcon={<Save size={16} />}
          disabled={!canSave}
          loading={save.isPending}
          onClick={() => settings.data && save.mutate(changedSettings(settings.data, edits))}
        >
          {t('common.save')}
        </Button>
      }
    >
      {form ? (
        <SettingsCards form={form} set={set} models={discoveredModels(endpoints.data ?? [])} />
      ) : (
        <PageSpinner />
      )}
    </AdminPage>
  );
}
