// Toasts cost the boot path nothing: the toast library, and the area that shows them, load with the first toast
// of the page. A toast raised before the library arrived is shown once it has, never dropped.
import type { ExternalToast } from 'sonner';

type ToastLibrary = typeof import('sonner');

let library: Promise<ToastLibrary> | undefined;
const wantedListeners = new Set<() => void>();

/** The toast library, loading it on the first call; a failed load is tried again by the next toast. */
function toastLibrary(): Promise<ToastLibrary> {
  if (!library) {
    library = import('sonner');
    library.catch(() => {
      library = undefined;
    });
    for (const listener of wantedListeners) listener();
  }
  return library;
}

/** Whether a toast was raised on this page, so the toast area has to be there. */
export function toastsWanted(): boolean {
  return library !== undefined;
}

export function onToastsWanted(listener: () => void): () => void {
  wantedListeners.add(listener);
  return () => {
    wantedListeners.delete(listener);
  };
}

function raise(kind: 'message' | 'success' | 'error', message: string, options?: ExternalToast): void {
  toastLibrary().then(
    (loaded) => loaded.toast[kind](message, options),
    // Nothing can show a toast whose code did not arrive; the next one tries the load again.
    () => undefined,
  );
}

export const toast = {
  /** A neutral note, without the success or error icon. */
  message: (message: string, options?: ExternalToast) => raise('message', message, options),
  success: (message: string, options?: ExternalToast) => raise('success', message, options),
  error: (message: string, options?: ExternalToast) => raise('error', message, options),
};
