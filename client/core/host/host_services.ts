// Loads the host-service wrappers on demand. Each is its own module, so a browser never fetches them
// and the host fetches only those it uses.
import { isDesktopHost, NO_HOST_TEXT } from './bridge';

const loaders = {
  dialog: () => import('./dialog'),
  fs: () => import('./fs'),
  clipboard: () => import('./clipboard'),
  image: () => import('./image'),
  opener: () => import('./opener'),
  event: () => import('./event'),
  window: () => import('./window'),
  webview: () => import('./webview'),
  webviewWindow: () => import('./webview_window'),
};

export type HostServiceName = keyof typeof loaders;
export type HostService<N extends HostServiceName> = Awaited<ReturnType<(typeof loaders)[N]>>;

/** The wrapper module of one host service; rejects outside the desktop host. */
export function loadHostService<N extends HostServiceName>(name: N): Promise<HostService<N>> {
  if (!isDesktopHost()) return Promise.reject(NO_HOST_TEXT);
  return loaders[name]() as Promise<HostService<N>>;
}
