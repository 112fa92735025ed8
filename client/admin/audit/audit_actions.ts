// The audit page's requests and their toasts: the export, the chain verification, saving delivery and the
// sink test.
import { useMutation, useQueryClient } from '@tanstack/react-query';
import { useTranslation } from 'react-i18next';
import { api } from '../../core/api/api_client';
import { downloadExport, saveToFile } from '../../core/api/downloads';
import { errorText } from '../../core/api/errors';
import { toast } from '../../core/toast/toast';
import { adminKeys } from '../api/admin_keys';
import { saveSettings, type SettingsChanges } from '../api/settings_record';
import type { AuditFilter, ChainVerification, SinkTestResult } from '../api/usage_audit';
import { auditExportName, auditExportQuery } from './audit_filters';
import { sinkTestOutcome } from './delivery';

const fail = (title: string) => (error: unknown) => toast.error(title, { description: errorText(error) });

export function useAuditExport() {
  const { t } = useTranslation('admin');
  return useMutation({
    mutationFn: async (filter: AuditFilter) => {
      const bytes = await downloadExport('/admin/audit/export', auditExportQuery(filter));
      return saveToFile(bytes, auditExportName(new Date()));
    },
    // A dismissed save dialog saved nothing, so nothing is claimed.
    onSuccess: (saved) => {
      if (saved) toast.success(t('audit.exportDone'));
    },
    onError: fail(t('audit.exportFailed')),
  });
}

export function useChainVerification() {
  const { t } = useTranslation('admin');
  return useMutation({
    mutationFn: () => api.get<ChainVerification>('/admin/audit/verify'),
    onError: fail(t('audit.integrity.failed')),
  });
}

export function useDeliveryActions({ onSaved }: { onSaved: () => void }) {
  const { t } = useTranslation('admin');
  const queryClient = useQueryClient();
  const refreshSinks = () => queryClient.invalidateQueries({ queryKey: adminKeys.auditSinks });

  const save = useMutation({
    mutationFn: (changes: SettingsChanges) => saveSettings(changes),
    onSuccess: async () => {
      onSaved();
      toast.success(t('audit.sinks.saved'));
      await Promise.all([queryClient.invalidateQueries({ queryKey: adminKeys.settings }), refreshSinks()]);
    },
    // The edits stay, so a refused value can be corrected and saved again.
    onError: fail(t('audit.sinks.saveFailed')),
  });

  const test = useMutation({
    mutationFn: () =>
      api.post<{ results: SinkTestResult[] }>('/admin/audit/sinks/test', {}).then((answer) => answer.results),
    onSuccess: async (results) => {
      const outcome = sinkTestOutcome(results, {
        line: (name, result) => t('audit.sinks.testResult', { name, result }),
        delivered: t('audit.sinks.ok'),
        failed: t('audit.sinks.failed'),
      });
      if (outcome.allDelivered)
        toast.success(t('audit.sinks.testDone'), { description: outcome.description });
      else toast.error(t('audit.sinks.testFailed'), { description: outcome.description });
      await refreshSinks();
    },
    onError: fail(t('audit.sinks.testFailed')),
  });

  return { save, test };
}
