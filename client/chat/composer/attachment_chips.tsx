// The files waiting above the text field: pictures as small previews, other files as a named chip with their
// size; each shows its upload in progress or its failure, and can be removed.
import { Paperclip, X } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { formatByteSize } from '../../core/byte_size';
import { Spinner } from '../../core/kit';
import type { AttachmentEntry } from './attachment_entry';

export interface AttachmentChipsProps {
  entries: readonly AttachmentEntry[];
  onRemove: (key: string) => void;
}

export function AttachmentChips({ entries, onRemove }: AttachmentChipsProps) {
  const { t } = useTranslation('chat');
  if (entries.length === 0) return null;
  return (
    <ul className="composer-chips">
      {entries.map((entry) => {
        const failure = entry.status === 'error' ? entry.error || t('composer.uploadFailed') : undefined;
        const remove = (
          <button
            type="button"
            className="composer-chip__remove"
            aria-label={t('composer.removeFile', { name: entry.filename })}
            title={t('composer.removeFile', { name: entry.filename })}
            onClick={() => onRemove(entry.key)}
          >
            <X size={12} aria-hidden="true" />
          </button>
        );
        return (
          <li
            key={entry.key}
            className={entry.preview ? 'composer-chip composer-chip--image' : 'composer-chip'}
            data-status={entry.status}
            aria-busy={entry.status === 'uploading' || undefined}
          >
            {entry.preview ? (
              <>
                <img
                  className="composer-chip__preview"
                  src={entry.preview}
                  alt={entry.filename}
                  title={entry.filename}
                />
                {entry.status === 'uploading' && (
                  <span className="composer-chip__veil">
                    <Spinner size="sm" />
                  </span>
                )}
                {failure && (
                  <span className="composer-chip__strip" role="alert">
                    {failure}
                  </span>
                )}
              </>
            ) : (
              <>
                <span className="composer-chip__icon">
                  {entry.status === 'uploading' ? (
                    <Spinner size="sm" />
                  ) : (
                    <Paperclip size={14} aria-hidden="true" />
                  )}
                </span>
                <span className="composer-chip__body">
                  <span className="composer-chip__name" title={entry.filename}>
                    {entry.filename}
                  </span>
                  {failure ? (
                    <span className="composer-chip__error" role="alert">
                      {failure}
                    </span>
                  ) : (
                    <span className="composer-chip__size">{formatByteSize(entry.size_bytes)}</span>
                  )}
                </span>
              </>
            )}
            {remove}
          </li>
        );
      })}
    </ul>
  );
}
