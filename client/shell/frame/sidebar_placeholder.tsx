// Temporary left column until the real sidebar arrives: the word mark, "New chat", the workspace links and
// "Sign out", nothing more.
import { NavLink, useNavigate } from 'react-router';
import { useTranslation } from 'react-i18next';
import { useStore } from 'zustand';
import { productName } from '../../core/build_params';
import { isAdmin } from '../../core/session/user';
import { sessionStore } from '../../core/session/session_store';

export function SidebarPlaceholder() {
  const { t } = useTranslation('sidebar');
  const navigate = useNavigate();
  const user = useStore(sessionStore, (state) => state.user);
  const links = [
    { to: '/projects', label: t('nav.projects') },
    { to: '/skills', label: t('nav.skills') },
    { to: '/knowledge', label: t('nav.knowledge') },
    { to: '/guide', label: t('common:nav.guide') },
    ...(isAdmin(user) ? [{ to: '/admin', label: t('nav.admin') }] : []),
  ];
  const signOut = () => {
    sessionStore.getState().logout();
    void navigate('/login', { replace: true });
  };
  return (
    <aside className="sidebar-placeholder text-ui">
      <div className="sidebar-placeholder__wordmark text-display">
        {t('wordmark', { product: productName })}
      </div>
      <NavLink to="/chat" className="sidebar-placeholder__link">
        {t('newChat')}
      </NavLink>
      <nav aria-label={t('workspace')} className="sidebar-placeholder__nav">
        <div className="sidebar-placeholder__heading text-meta">{t('workspace')}</div>
        {links.map((link) => (
          <NavLink key={link.to} to={link.to} className="sidebar-placeholder__link">
            {link.label}
          </NavLink>
        ))}
      </nav>
      <button type="button" className="sidebar-placeholder__link" onClick={signOut}>
        {t('account.signOut')}
      </button>
    </aside>
  );
}
