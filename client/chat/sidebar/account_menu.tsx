// The account menu at the foot of the sidebar: who is signed in, the settings, the password change and
// signing out.
import { KeyRound, LogOut, Settings } from 'lucide-react';
import { lazy, Suspense, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useStore } from 'zustand';
import { Dropdown } from '../../core/kit';
import { sessionStore } from '../../core/session/session_store';
import { uiStore } from '../../core/stores/ui_store';
import { accountName, initials } from './account_names';

const ACCOUNT_MENU_WIDTH = 220;

// Loaded when first asked for: the sidebar is on every signed-in start, the password change seldom.
const ChangePasswordDialog = lazy(() => import('./change_password_dialog'));

export function AccountMenu({ collapsed }: { collapsed: boolean }) {
  const { t } = useTranslation('sidebar');
  const navigate = useNavigate();
  const user = useStore(sessionStore, (state) => state.user);
  const [changingPassword, setChangingPassword] = useState(false);
  // Kept mounted after its first opening, so that it can play its closing animation.
  const [passwordDialogUsed, setPasswordDialogUsed] = useState(false);
  const name = accountName(user);

  return (
    <>
      <Dropdown
        side="top"
        width={ACCOUNT_MENU_WIDTH}
        trigger={(props) => (
          <button
            type="button"
            {...props}
            className="sidebar-account"
            aria-label={t('account.menu')}
            data-collapsed={collapsed ? '' : undefined}
          >
            <span className="sidebar-account__badge" aria-hidden>
              {initials(user)}
            </span>
            {!collapsed && (
              <span className="sidebar-account__names">
                <span className="sidebar-account__name text-ui">{name ?? t('account.signedIn')}</span>
                {user?.role?.name && (
                  <span className="sidebar-account__role text-meta">{user.role.name}</span>
                )}
              </span>
            )}
          </button>
        )}
        items={[
          {
            id: 'account',
            label: user?.username || t('account.account'),
            disabled: true,
            onSelect: () => undefined,
          },
          {
            id: 'settings',
            label: t('account.settings'),
            icon: <Settings size={16} />,
            separator: true,
            onSelect: () => uiStore.getState().setSettingsOpen(true),
          },
          {
            id: 'password',
            label: t('account.changePassword'),
            icon: <KeyRound size={16} />,
            onSelect: () => {
              setPasswordDialogUsed(true);
              setChangingPassword(true);
            },
          },
          {
            id: 'sign-out',
            label: t('account.signOut'),
            icon: <LogOut size={16} />,
            danger: true,
            separator: true,
            onSelect: () => {
              sessionStore.getState().logout();
              void navigate('/login', { replace: true });
            },
          },
        ]}
      />
      {passwordDialogUsed && (
        <Suspense fallback={null}>
          <ChangePasswordDialog open={changingPassword} onClose={() => setChangingPassword(false)} />
        </Suspense>
      )}
    </>
  );
}
