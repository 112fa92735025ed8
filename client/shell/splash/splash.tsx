// The splash of the browser setting: brand mark, word mark, tagline and a line that fills while it shows. It
// leaves after its time, or at once on any key press or a pointer press on it.
import { useEffect, useState, type CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { productName } from '../../core/build_params';
import { isDesktopHost } from '../../core/host/bridge';
import { BrandMark } from '../../core/kit';
import { isReducedMotion } from '../../core/motion/reduced_motion';
import { claimSplash, splashDuration } from './splash_rules';
import './splash.css';

export function Splash() {
  const { t } = useTranslation('common');
  const [visible, setVisible] = useState(() => claimSplash(isDesktopHost(), () => window.sessionStorage));
  const [duration] = useState(() => splashDuration(isReducedMotion()));

  useEffect(() => {
    if (!visible) return;
    const hide = () => setVisible(false);
    const timer = window.setTimeout(hide, duration);
    window.addEventListener('keydown', hide, true);
    return () => {
      window.clearTimeout(timer);
      window.removeEventListener('keydown', hide, true);
    };
  }, [visible, duration]);

  if (!visible) return null;
  return (
    <div
      className="splash"
      data-testid="splash"
      style={{ '--splash-duration': `${duration}ms` } as CSSProperties}
      onPointerDown={() => setVisible(false)}
    >
      <BrandMark className="splash__mark" />
      <div className="splash__wordmark text-display">{productName}</div>
      <div className="splash__tagline text-ui">{t('splash.tagline')}</div>
      <div className="splash__line" />
    </div>
  );
}
