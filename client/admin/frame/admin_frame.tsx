// The console area: works out the active section from the address, draws the group row and, for groups of
// several sections, the section row, and below them the section's page. The page plays its entrance only when
// the section changes, not when the address moves within it.
import type { ComponentType } from 'react';
import { useTranslation } from 'react-i18next';
import { Navigate, useLocation, useNavigate } from 'react-router';
import { MenuButton } from '../../core/drawer/menu_button';
import { Tabs } from '../../core/kit/tabs/tabs';
import { useReducedMotion } from '../../core/motion/reduced_motion';
import { AuditPage } from '../audit/audit_page';
import { DepartmentsPage } from '../departments/departments_page';
import { EndpointsPage } from '../endpoints/endpoints_page';
import { OverviewPage } from '../overview/overview_page';
import { RolesPage } from '../roles/roles_page';
import { ServerPage } from '../server/server_page';
import { SettingsPage } from '../settings/settings_page';
import { SetupPage } from '../setup/setup_page';
import { UsagePage } from '../usage/usage_page';
import { UsersPage } from '../users/users_page';
import { PendingSection } from './pending_section';
import {
  groupOf,
  LANDING_PATH,
  matchedSection,
  SECTION_GROUPS,
  sectionPath,
  type GroupKey,
  type SectionKey,
} from './sections';
import './admin_frame.css';

const PAGES: Partial<Record<SectionKey, ComponentType>> = {
  setup: SetupPage,
  overview: OverviewPage,
  server: ServerPage,
  departments: DepartmentsPage,
  endpoints: EndpointsPage,
  settings: SettingsPage,
  users: UsersPage,
  roles: RolesPage,
  usage: UsagePage,
  audit: AuditPage,
};

export function AdminFrame() {
  const { t } = useTranslation('admin');
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const reducedMotion = useReducedMotion();
  const section = matchedSection(pathname);
  if (section === null) return <Navigate to={LANDING_PATH} replace />;

  const group = groupOf(section);
  const Page = PAGES[section];
  const go = (to: SectionKey) => void navigate(sectionPath(to));
  return (
    <div className="admin-frame">
      <nav className="admin-frame__nav">
        <div className="admin-frame__row">
          <MenuButton />
          <Tabs<GroupKey>
            aria-label={t('title')}
            items={SECTION_GROUPS.map((entry) => ({
              value: entry.group,
              label: t(`nav.group.${entry.group}`),
            }))}
            value={group.group}
            onChange={(chosen) => go(SECTION_GROUPS.find((entry) => entry.group === chosen)!.sections[0])}
          />
        </div>
        {group.sections.length > 1 && (
          <div className="admin-frame__row">
            <Tabs<SectionKey>
              variant="bare"
              aria-label={t(`nav.group.${group.group}`)}
              items={group.sections.map((key) => ({ value: key, label: t(`nav.${key}`) }))}
              value={section}
              onChange={go}
            />
          </div>
        )}
      </nav>
      <div key={section} className="admin-frame__page" data-animated={reducedMotion ? undefined : ''}>
        {Page ? <Page /> : <PendingSection section={section} />}
      </div>
    </div>
  );
}

export default AdminFrame;
