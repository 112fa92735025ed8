// What lives across screens, mounted once inside the router beside the routed screens: the toast area, the idle
// sign-out watcher while it has something to watch, and later the document overlay. Feature pieces load lazily
// with their texts, so the boot code stays shell and core.
import { Suspense } from 'react';
import { useStore } from 'zustand';
import { lazyComponent } from '../../core/routing/lazy_screen';
import { sessionStore } from '../../core/session/session_store';
import { ToastArea } from '../toast_area';

const IdleWatcher = lazyComponent(['auth'], () => import('../../auth/idle/idle_watcher'));

export function AlwaysMounted() {
  // The watcher exists only while a signed-in session has an idle limit; mounting it starts its clock.
  const watchIdle = useStore(sessionStore, (state) => state.token !== null && state.idleMinutes > 0);
  return (
    <>
      <ToastArea />
      {watchIdle && (
        <Suspense fallback={null}>
          <IdleWatcher />
        </Suspense>
      )}
    </>
  );
}
