// The links to the workspace areas; the administration console only for administrators.
import { BookOpen, FolderKanban, LifeBuoy, ShieldCheck, Sparkles, type LucideIcon } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { NavLink } from 'react-router';
import { useStore } from 'zustand';
import { Tooltip } from '../../core/kit';
import { sessionStore } from '../../core/session/session_store';
import { isAdmin } from '../../core/session/user';

interface NavEntry {
  to: string;
  labelKey: string;
  icon: LucideIcon;
}

const ENTRIES: readonly NavEntry[] = [
  { to: '/projects', labelKey: 'nav.projects', icon: FolderKanban },
  { to: '/skills', labelKey: 'nav.skills', icon: Sparkles },
  { to: '/knowledge', labelKey: 'nav.knowledge', icon: BookOpen },
  { to: '/guide', labelKey: 'common:nav.guide', icon: LifeBuoy },
];
const ADMIN_ENTRY: NavEntry = { to: '/admin', labelKey: 'nav.admin', icon: ShieldCheck };

export function WorkspaceNav({ collapsed }: { collapsed: boolean }) {
  const { t } = useTranslation(['sidebar', 'common']);
  const admin = useStore(sessionStore, (state) => isAdmin(state.user));
  const entries = admin ? [...ENTRIES, ADMIN_ENTRY] : ENTRIES;
  return (
    <nav className="sidebar-nav" aria-label={t('workspace')}>
      {!collapsed && <h2 className="sidebar-group__title text-meta">{t('workspace')}</h2>}
      {entries.map(({ to, labelKey, icon: Icon }) => {
        const label = t(labelKey);
        const link = (
          <NavLink
            key={to}
            to={to}
            className="sidebar-nav__link text-ui"
            aria-label={collapsed ? label : undefined}
          >
            <Icon size={16} aria-hidden />
            {!collapsed && <span>{label}</span>}
          </NavLink>
        );
        return collapsed ? (
          <Tooltip key={to} content={label} side="right" describes={false}>
            {link}
          </Tooltip>
        ) : (
          link
        );
      })}
    </nav>
  );
}
