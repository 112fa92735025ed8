// The bar at the top of a tree while an upload runs: a progress line, the counts and Cancel.
import { useTranslation } from 'react-i18next';
import { Button } from '../../core/kit';
import type { UploadProgress } from './upload_run';

export function UploadBar({ progress, namespace }: { progress: UploadProgress; namespace: string }) {
  const { t } = useTranslation(namespace);
  const share = progress.total === 0 ? 0 : Math.min(1, progress.done / progress.total);
  return (
    <div className="folder-tree__upload" role="status">
      <div className="folder-tree__upload-line" aria-hidden="true">
        <span style={{ transform: `scaleX(${share})` }} />
      </div>
      <span className="folder-tree__upload-text">
        {t('tree.uploadProgress', { done: progress.done, total: progress.total, skipped: progress.skipped })}
      </span>
      <Button size="sm" variant="ghost" onClick={progress.cancel}>
        {t('tree.cancel')}
      </Button>
    </div>
  );
}
