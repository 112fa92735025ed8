// What the signed-in frame shows of the sidebar: the column on the regular layout, the drawer on a phone.
import { usePhoneLayout } from '../../core/media/media_query';
import { PhoneDrawer } from './phone_drawer';
import { Sidebar } from './sidebar';

export default function SidebarLayer() {
  return usePhoneLayout() ? <PhoneDrawer /> : <Sidebar />;
}
