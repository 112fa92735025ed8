// Stand-in for a screen whose feature is not built yet: it names the screen and says there is nothing here,
// so nobody mistakes it for the feature. On a phone its corner holds the menu button that opens the drawer.
import { Construction } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { MenuButton } from '../../core/drawer/menu_button';
import { EmptyScreen } from './empty_screen';

/** `titleKey` is a full catalogue key ("namespace:path") naming the screen. */
export function ComingScreen({ titleKey }: { titleKey: string }) {
  const { t } = useTranslation();
  return (
    <>
      <div className="screen-menu">
        <MenuButton />
      </div>
      <EmptyScreen icon={Construction} title={t(titleKey)} description={t('common:state.empty')} />
    </>
  );
}
