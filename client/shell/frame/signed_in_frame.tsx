// The frame of every signed-in screen: loads the current user and the personal settings, and lays out the chat's sidebar (a column on the
// regular layout, a drawer on the phone layout) beside the routed content in its keyed frame.
import { useQuery } from '@tanstack/react-query';
import { Suspense } from 'react';
import { Outlet } from 'react-router';
import { ChatSidebar } from '../../chat/routes';
import { currentUserQuery } from '../../core/session/current_user_queries';
import { SettingsHost } from '../../workspace/settings/routes';
import { RouteFrame } from './route_frame';
import './frame.css';

export function SignedInFrame() {
  useQuery(currentUserQuery());
  return (
    <div className="signed-in-frame">
      <Suspense fallback={null}>
        <ChatSidebar />
      </Suspense>
      <Suspense fallback={null}>
        <SettingsHost />
      </Suspense>
      <main className="signed-in-frame__content">
        <RouteFrame>
          <Outlet />
        </RouteFrame>
      </main>
    </div>
  );
}
