// The centred spinner shown, and nothing else, while the stored session is still being read.
import { useTranslation } from 'react-i18next';
import './screens.css';

export function FullScreenSpinner() {
  const { t } = useTranslation('common');
  return (
    <div className="full-screen-spinner">
      <span className="full-screen-spinner__wheel" role="status" aria-label={t('state.loading')} />
    </div>
  );
}
