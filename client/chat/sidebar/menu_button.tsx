// The "Open menu" button that screens place in their headers on the phone layout; it opens the drawer.
import { Menu } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '../../core/kit';
import { usePhoneLayout } from '../../core/media/media_query';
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
