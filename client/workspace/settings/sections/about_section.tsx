// About: the product and its version, the server this window talks to and that server's version, and the way
// to the user guide.
import { useQuery } from '@tanstack/react-query';
import { BookOpen, ChevronRight } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Link } from 'react-router';
import { useStore } from 'zustand';
import { Badge } from '../../../core/kit';
import { isDemoBuild, productName } from '../../../core/build_params';
import { sessionStore } from '../../../core/session/session_store';
import { uiStore } from '../../../core/stores/ui_store';
import { healthQuery } from './health_query';

export const CLIENT_VERSION = '0.1.0';

function CoreVersion({ serverAddress }: { serverAddress: string }) {
  const { t } = useTranslation('settings');
  const health = useQuery(healthQuery(serverAddress));
  if (health.isPending) return <>…</>;
  return <>{health.data?.version ?? t('about.unreachable')}</>;
}

export function AboutSection() {
  const { t } = useTranslation('settings');
  const serverAddress = useStore(sessionStore, (state) => state.url);
  return (
    <div className="settings-about">
      <div className="settings-about__card">
        <div className="settings-about__product">
          <span className="settings-about__name">{productName}</span>
          {isDemoBuild && <Badge>{t('about.demo')}</Badge>}
        </div>
        <p className="settings-about__tagline text-ui">{t('about.tagline')}</p>
        <p className="settings-about__version text-ui">
          {t('about.version')} <span className="settings-about__value">{CLIENT_VERSION}</span>
        </p>
        <hr className="settings-about__rule" />
        <dl className="settings-about__facts text-ui">
          <dt>{t('about.server')}</dt>
          <dd className="settings-about__value">{serverAddress || t('about.pageOrigin')}</dd>
          <dt>{t('about.coreVersion')}</dt>
          <dd className="settings-about__value">
            <CoreVersion serverAddress={serverAddress} />
          </dd>
        </dl>
      </div>
      <Link
        to="/guide"
        className="settings-about__guide"
        // The guide would otherwise open underneath the dialog.
        onClick={() => uiStore.getState().setSettingsOpen(false)}
      >
        <BookOpen size={20} aria-hidden />
        <span className="settings-about__guide-text">
          <span className="text-ui">{t('about.guide')}</span>
          <span className="settings-about__guide-hint text-meta">
            {t('about.guideHint', { brand: productName })}
          </span>
        </span>
        <ChevronRight size={16} aria-hidden />
      </Link>
    </div>
  );
}
