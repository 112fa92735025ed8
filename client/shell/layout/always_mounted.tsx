// What lives across screens, mounted once inside the router beside the routed screens: the toast area, the idle
// sign-out watcher while it has something to watch, and the document overlay once a document was opened. Feature pieces load lazily
// with their texts, so the boot code stays shell and core.
import { Suspense, useState } from 'react';
import { useStore } from 'zustand';
import { lazyComponent } from '../../core/routing/lazy_screen';
import { documentOverlayStore } from '../../core/documents/document_overlay_store';
import { sessionStore } from '../../core/session/session_store';
import { DocumentOverlay } from '../../workspace/viewer/routes';
import { ToastArea } from '../toast_area';

const IdleWatcher = lazyComponent(['auth'], () => import('../../auth/idle/idle_watcher'));

export function AlwaysMounted() {
  // The watcher exists only while a signed-in session has an idle limit; mounting it starts its clock.
  const watchIdle = useStore(sessionStore, (state) => state.token !== null && state.idleMinutes > 0);
  // Loaded with the first document and kept, so the dialog can play its closing animation.
  const overlayWanted = useStore(documentOverlayStore, (state) => state.ref !== null);
  const [overlayLoaded, setOverlayLoaded] = useState(false);
  if (overlayWanted && !overlayLoaded) setOverlayLoaded(true);
  return (
    <>
      <ToastArea />
      {watchIdle && (
        <Suspense fallback={null}>
          <IdleWatcher />
        </Suspense>
      )}
      {overlayLoaded && (
        <Suspense fallback={null}>
          <DocumentOverlay />
        </Suspense>
      )}
    </>
  );
}
