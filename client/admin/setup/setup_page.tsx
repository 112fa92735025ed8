// The console's landing page: what the installation still needs before people can use it, as a verdict, four
// key figures, a checklist whose rows open the page that fixes each item, and the environment.
import { useQuery } from '@tanstack/react-query';
import { CheckCircle2, CircleMinus, OctagonAlert, TriangleAlert } from 'lucide-react';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { errorText } from '../../core/api/errors';
import { Button } from '../../core/kit';
import { statusQuery } from '../api/admin_queries';
import type { ReadinessState, StatusReport } from '../api/records';
import { AdminPage, PageSpinner } from '../kit/admin_page';
import { formatCount } from '../kit/display';
import { StatTile } from '../kit/stat_tile';
import { readinessChecks, readinessVerdict, type ReadinessCheck } from './readiness';
import './setup_page.css';

const STATE_ICONS: Record<ReadinessState, ReactNode> = {
  ok: <CheckCircle2 size={18} />,
  warn: <TriangleAlert size={18} />,
  blocked: <OctagonAlert size={18} />,
  off: <CircleMinus size={18} />,
};

function CheckRow({ check }: { check: ReadinessCheck }) {
  const { t } = useTranslation('admin');
  const navigate = useNavigate();
  const detail = t(check.detail, check.values);
  return (
    <li className="admin-setup__check">
      <span
        className="admin-setup__icon"
        data-state={check.state}
        role="img"
        aria-label={t(`setup.state.${check.state}`)}
      >
        {STATE_ICONS[check.state]}
      </span>
      <span className="admin-setup__text">
        <span className="admin-setup__title">{t(`setup.${check.key}.title`)}</span>
        <span className="admin-cut admin-muted" title={detail}>
          {detail}
        </span>
      </span>
      <Button size="sm" variant="ghost" onClick={() => void navigate(check.to)}>
        {t('setup.open')}
      </Button>
    </li>
  );
}

function SetupBody({ report }: { report: StatusReport }) {
  const { t } = useTranslation('admin');
  const checks = readinessChecks(report);
  const verdict = readinessVerdict(checks);
  const issues = verdict.blockers + verdict.warnings;
  const fleet = report.endpoints;
  return (
    <>
      <div className="admin-setup__verdict" data-tone={verdict.tone}>
        <p className="admin-setup__verdict-line">
          {issues === 0 ? t('setup.verdict.ready') : t('setup.verdict.issues', { count: issues })}
        </p>
        <p className="admin-muted">
          {issues === 0
            ? t('setup.verdict.readyHint')
            : t('setup.verdict.issuesHint', { blockers: verdict.blockers, warnings: verdict.warnings })}
        </p>
      </div>
      <div className="admin-stats">
        <StatTile
          label={t('setup.tiles.healthy')}
          value={formatCount(fleet.healthy)}
          suffix={`/ ${formatCount(fleet.total)}`}
          tone={fleet.state === 'blocked' ? 'danger' : fleet.state === 'warn' ? 'warning' : 'default'}
          hint={fleet.unchecked > 0 ? t('setup.tiles.unchecked', { count: fleet.unchecked }) : undefined}
        />
        <StatTile label={t('setup.tiles.models')} value={formatCount(report.models.total)} />
        <StatTile
          label={t('setup.tiles.kbs')}
          value={formatCount(report.knowledge.kbs)}
          hint={t('setup.tiles.documents', { count: report.knowledge.documents_ready })}
        />
        <StatTile
          label={t('setup.tiles.users')}
          value={formatCount(report.org.users)}
          hint={t('setup.tiles.departments', { count: report.org.departments })}
        />
      </div>
      <ul className="admin-setup__checks" aria-label={t('setup.checklist')}>
        {checks.map((check) => (
          <CheckRow key={check.key} check={check} />
        ))}
      </ul>
      <section className="admin-setup__environment" aria-labelledby="admin-setup-environment">
        <h2 id="admin-setup-environment" className="admin-section-title">
          {t('setup.environment.title')}
        </h2>
        <dl>
          <div>
            <dt>{t('setup.environment.database')}</dt>
            <dd>{report.database.engine}</dd>
          </div>
          <div>
            <dt>{t('setup.environment.backups')}</dt>
            <dd>
              {report.backups.visible
                ? t('setup.environment.backupsVisible')
                : t('setup.environment.backupsHidden')}
            </dd>
          </div>
        </dl>
      </section>
    </>
  );
}

export function SetupPage() {
  const { t } = useTranslation('admin');
  const status = useQuery(statusQuery());
  return (
    <AdminPage title={t('setup.title')} description={t('setup.description')}>
      {status.data ? (
        <SetupBody report={status.data} />
      ) : status.isError ? (
        <p className="admin-setup__error" role="alert">
          {errorText(status.error)}
        </p>
      ) : (
        <PageSpinner />
      )}
    </AdminPage>
  );
}
