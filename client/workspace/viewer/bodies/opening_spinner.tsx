// The wait for a document's stored file or ticket.
import { useTranslation } from 'react-i18next';
import { Spinner } from '../../../core/kit';

export function OpeningSpinner() {
  const { t } = useTranslation('viewer');
  return (
    <div className="viewer-centred" role="status">
      <Spinner size="md" decorative />
      <span>{t('opening')}</span>
    </div>
  );
}
