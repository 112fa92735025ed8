// The sidebar column: word mark, "New chat", the conversation list, the workspace links and the account menu.
// On the phone layout it fills the drawer, is never collapsed and offers "Close" instead of collapsing.
import { PanelLeftClose, PanelLeftOpen, SquarePen, X } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useStore } from 'zustand';
import { productName } from '../../core/build_params';
import { Button, IconButton } from '../../core/kit';
import { uiStore } from '../../core/stores/ui_store';
import { AccountMenu } from './account_menu';
import { ConversationList } from './conversation_list';
import { drawerStore } from '../../core/drawer/drawer_store';
import { WorkspaceNav } from './workspace_nav';
import './sidebar.css';

export function Sidebar({ inDrawer = false }: { inDrawer?: boolean }) {
  const { t } = useTranslation('sidebar');
  const navigate = useNavigate();
  const storedCollapsed = useStore(uiStore, (state) => state.sidebarCollapsed);
  const collapsed = !inDrawer && storedCollapsed;

  return (
    <aside
      className="sidebar"
      data-collapsed={collapsed ? '' : undefined}
      data-drawer={inDrawer ? '' : undefined}
    >
      <div className="sidebar__header">
        {!collapsed && (
          <span className="sidebar__wordmark text-display">{t('wordmark', { product: productName })}</span>
        )}
        {inDrawer ? (
          <IconButton
            label={t('common:action.close')}
            icon={<X size={16} />}
            onClick={() => drawerStore.getState().closeDrawer()}
          />
        ) : (
          <IconButton
            label={t(collapsed ? 'expand' : 'collapse')}
            tooltipSide="right"
            icon={collapsed ? <PanelLeftOpen size={16} /> : <PanelLeftClose size={16} />}
            onClick={() => uiStore.getState().setSidebarCollapsed(!collapsed)}
          />
        )}
      </div>
      <div className="sidebar__body">
        {collapsed ? (
          <IconButton
            label={t('newChat')}
            tooltipSide="right"
            icon={<SquarePen size={16} />}
            onClick={() => void navigate('/chat')}
          />
        ) : (
          <Button
            className="sidebar__new-chat"
            leadingIcon={<SquarePen size={16} />}
            fullWidth
            onClick={() => void navigate('/chat')}
          >
            {t('newChat')}
          </Button>
        )}
        {!collapsed && <ConversationList />}
      </div>
      <WorkspaceNav collapsed={collapsed} />
      <div className="sidebar__footer">
        <AccountMenu collapsed={collapsed} />
      </div>
    </aside>
  );
}
