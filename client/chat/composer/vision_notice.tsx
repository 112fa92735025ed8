// A word under the attachments when the chosen model may not see the pictures among them.
import { Info, TriangleAlert } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { modelDisplayName, visionCapability } from '../conversations/formats';
import type { ModelRecord } from '../conversations/records';

export type VisionNoticeKind = 'none' | 'noVision' | 'unknown';

/** Only with a chosen model and at least one picture among the entries. */
export function visionNoticeKind(model: ModelRecord | undefined, hasImage: boolean): VisionNoticeKind {
  if (!model || !hasImage) return 'none';
  const capability = visionCapability(model);
  if (capability === 'no') return 'noVision';
  if (capability === 'unknown') return 'unknown';
  return 'none';
}

export function VisionNotice({ model, hasImage }: { model: ModelRecord | undefined; hasImage: boolean }) {
  const { t } = useTranslation('chat');
  const kind = visionNoticeKind(model, hasImage);
  if (kind === 'none' || !model) return null;
  const name = modelDisplayName(model);
  return (
    <p className="composer-notice text-meta" data-kind={kind} role="status">
      {kind === 'noVision' ? (
        <TriangleAlert size={14} aria-hidden="true" />
      ) : (
        <Info size={14} aria-hidden="true" />
      )}
      <span>
        {kind === 'noVision'
          ? t('composer.noVision', { model: name })
          : t('composer.visionUnknown', { model: name })}
      </span>
    </p>
  );
}
