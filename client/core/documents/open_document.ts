// Shows a document reference in the viewer: a window of its own in the desktop host (one per document, an
// open one is brought forward), the document overlay in a browser.
import { isDesktopHost } from '../host/bridge';
import { loadHostService } from '../host/host_services';
import { documentOverlayStore } from './document_overlay_store';
import { viewerLink, type DocumentReference } from './document_reference';

/** How long opening waits for the host to report the new window before it stops waiting. */
export const WINDOW_REPORT_WAIT_MS = 4000;

/** The host accepts a restricted label alphabet; anything else in a source or id becomes "_". */
export function viewerWindowLabel(reference: DocumentReference): string {
  return `viewer-${reference.source}-${reference.id}`.replace(/[^A-Za-z0-9\-/:_]/g, '_');
}

async function openInHostWindow(reference: DocumentReference, fallbackTitle: string): Promise<void> {
  const label = viewerWindowLabel(reference);
  const windows = await loadHostService('window');
  if ((await windows.listWindows()).includes(label)) {
    await windows.focusWindow(label);
    return;
  }
  const { createWebviewWindow } = await loadHostService('webviewWindow');
  let stopWaiting: (() => void) | undefined;
  const waited = new Promise<void>((resolve) => {
    const timer = setTimeout(resolve, WINDOW_REPORT_WAIT_MS);
    stopWaiting = () => clearTimeout(timer);
  });
  try {
    await Promise.race([
      createWebviewWindow({
        label,
        url: `index.html${viewerLink(reference)}`,
        title: reference.title?.trim() || fallbackTitle,
        width: 1100,
        height: 800,
        minWidth: 520,
        minHeight: 400,
        center: true,
        resizable: true,
        fileDrop: false,
      }),
      waited,
    ]);
  } finally {
    stopWaiting?.();
  }
}

/**
 * Opens the reference; `fallbackTitle` names the window when the reference has no title. Rejects with the
 * host's error text when the window could not be made.
 */
export function openDocument(reference: DocumentReference, fallbackTitle: string): Promise<void> {
  if (isDesktopHost()) return openInHostWindow(reference, fallbackTitle);
  documentOverlayStore.getState().open(reference);
  return Promise.resolve();
}
