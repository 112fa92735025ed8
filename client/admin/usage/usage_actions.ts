// The usage export: the server's CSV for the filters in force, saved under a dated name.
import { useMutation } from '@tanstack/react-query';
import { useTranslation } from 'react-i18next';
import { downloadExport, saveToFile } from '../../core/api/downloads';
import { errorText } from '../../core/api/errors';
import { toast } from '../../core/toast/toast';
import type { UsageQuery } from '../api/usage_audit';
import { usageExportName } from './usage_filters';

export function useUsageExport() {
  const { t } = useTranslation('admin');
  return useMutation({
    mutationFn: async (query: UsageQuery) => {
      const bytes = await downloadExport('/admin/usage', { ...query, format: 'csv' });
      return saveToFile(bytes, usageExportName(new Date()));
    },
    // A dismissed save dialog is no export; only a saved file earns the toast.
    onSuccess: (saved) => {
      if (saved) toast.success(t('usage.exportDone'));
    },
    onError: (error) => toast.error(t('usage.exportFailed'), { description: errorText(error) }),
  });
}
