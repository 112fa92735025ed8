// The frame of every signed-in screen: loads the current user, and lays out the sidebar on the regular layout
// (the phone layout gets its drawer from the sidebar) beside the routed content in its keyed frame.
import { useQuery } from '@tanstack/react-query';
import { Outlet } from 'react-router';
import { usePhoneLayout } from '../../core/media/media_query';
import { currentUserQuery } from '../../core/session/current_user_queries';
import { RouteFrame } from './route_frame';
import { SidebarPlaceholder } from './sidebar_placeholder';
import './frame.css';

export function SignedInFrame() {
  useQuery(currentUserQuery());
  const phoneLayout = usePhoneLayout();
  return (
    <div className="signed-in-frame">
      {!phoneLayout && <SidebarPlaceholder />}
      <main className="signed-in-frame__content">
        <RouteFrame>
          <Outlet />
        </RouteFrame>
      </main>
    </div>
  );
}
