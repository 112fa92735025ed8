// A spinning ring with the accessible name "Loading"; decorative inside controls that carry their own name.
import { useTranslation } from 'react-i18next';
import './spinner.css';

export type SpinnerSize = 'sm' | 'md' | 'lg';

export function Spinner({ size = 'md', decorative = false }: { size?: SpinnerSize; decorative?: boolean }) {
  const { t } = useTranslation('common');
  return decorative ? (
    <span className={`kit-spinner kit-spinner--${size}`} aria-hidden="true" />
  ) : (
    <span className={`kit-spinner kit-spinner--${size}`} role="status" aria-label={t('kit.loading')} />
  );
}
