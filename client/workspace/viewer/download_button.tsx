// The viewer's Download button: busy while the file comes, a toast when it could not be saved.
import { Download } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from '../../core/toast/toast';
import { errorText } from '../../core/api/errors';
import { Button, type ButtonVariant } from '../../core/kit';
import { downloadPreviewFile } from './document_download';
import type { PreviewRecord } from './preview_api';

export function DownloadButton({
  preview,
  variant = 'secondary',
  size = 'md',
}: {
  preview: PreviewRecord;
  variant?: ButtonVariant;
  size?: 'sm' | 'md';
}) {
  const { t } = useTranslation('viewer');
  const [busy, setBusy] = useState(false);
  const download = () => {
    setBusy(true);
    downloadPreviewFile(preview)
      .catch((error: unknown) => toast.error(t('error.downloadFailed'), { description: errorText(error) }))
      .finally(() => setBusy(false));
  };
  return (
    <Button variant={variant} size={size} leadingIcon={<Download />} loading={busy} onClick={download}>
      {t('action.download')}
    </Button>
  );
}
