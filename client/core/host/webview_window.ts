// Further windows with their own web view (document windows). The host answers the request at once
// and reports the outcome as a window-created or window-error event.
import { invoke, listenHost } from './bridge';

export interface WebviewWindowOptions {
  /** "viewer-" followed by at least one character, or the window gets no host services. */
  label: string;
  /** Page address on the host's origin, usually "index.html#/…". */
  url: string;
  title: string;
  width: number;
  height: number;
  minWidth?: number;
  minHeight?: number;
  center?: boolean;
  resizable?: boolean;
  fileDrop?: boolean;
}

interface WindowOutcome {
  label?: unknown;
  error?: unknown;
}

/** A report without a text of its own still fails the call with a readable one. */
const NO_WINDOW_TEXT = 'Cannot open the window';

function errorTextOf(outcome: WindowOutcome): string {
  return typeof outcome.error === 'string' && outcome.error !== '' ? outcome.error : NO_WINDOW_TEXT;
}

/** Resolves when the window exists; rejects with the host's error text when it could not be made. */
export async function createWebviewWindow(options: WebviewWindowOptions): Promise<void> {
  let settle: { resolve: () => void; reject: (reason: string) => void } | undefined;
  const outcome = new Promise<void>((resolve, reject) => (settle = { resolve, reject }));
  const ours = (payload: unknown) => (payload as WindowOutcome | null)?.label === options.label;
  const stops = await Promise.all([
    listenHost('window-created', (payload) => {
      if (ours(payload)) settle?.resolve();
    }),
    listenHost('window-error', (payload) => {
      if (ours(payload)) settle?.reject(errorTextOf(payload as WindowOutcome));
    }),
  ]);
  try {
    await invoke('window_create', {
      label: options.label,
      url: options.url,
      title: options.title,
      width: options.width,
      height: options.height,
      min_width: options.minWidth ?? null,
      min_height: options.minHeight ?? null,
      center: options.center ?? true,
      resizable: options.resizable ?? true,
      file_drop: options.fileDrop ?? true,
    });
    await outcome;
  } finally {
    for (const stop of stops) stop();
  }
}
