// The "Open menu" button that screens of every feature place in their headers on the phone layout; it opens
// the sidebar's drawer.
import { Menu } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '../kit';
import { usePhoneLayout } from '../media/media_query';
import { drawerStore } from './drawer_store';

export function MenuButton() {
  const { t } = useTranslation('common');
  if (!usePhoneLayout()) return null;
  return (
    <IconButton
      label={t('nav.openMenu')}
      icon={<Menu size={18} />}
      onClick={() => drawerStore.getState().openDrawer()}
    />
  );
}
