// The desktop host's bridge: present in the page's global scope only inside the host's window.
// Every host service goes through `invoke`; a refusal rejects with the host's plain error text.

export type HostEventHandler = (payload: unknown) => void;

export interface HostBridge {
  invoke(command: string, args?: Record<string, unknown>, bytes?: Uint8Array | ArrayBuffer): Promise<unknown>;
  listen(event: string, handler: HostEventHandler): Promise<number>;
  unlisten(id: number): Promise<void> | void;
}

declare global {
  interface Window {
    __VEYRAK_HOST__?: HostBridge;
  }
}

/** The text a call rejects with when the page does not run inside the desktop host. */
export const NO_HOST_TEXT = 'The desktop host is not available';

function bridge(): HostBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.__VEYRAK_HOST__;
}

export function isDesktopHost(): boolean {
  return bridge() !== undefined;
}

/** Calls a host command. Rejections are plain strings, never Error objects. */
export function invoke<T = unknown>(
  command: string,
  args?: Record<string, unknown>,
  bytes?: Uint8Array | ArrayBuffer,
): Promise<T> {
  const host = bridge();
  if (!host) return Promise.reject(NO_HOST_TEXT);
  try {
    return host.invoke(command, args, bytes).then(
      (value) => value as T,
      (reason: unknown) => Promise.reject(typeof reason === 'string' ? reason : String(reason)),
    );
  } catch (reason) {
    return Promise.reject(String(reason));
  }
}

/** Subscribes to a host event; resolves with a function that ends the subscription. */
export async function listenHost(event: string, handler: HostEventHandler): Promise<() => void> {
  const host = bridge();
  if (!host) return Promise.reject(NO_HOST_TEXT);
  const id = await host.listen(event, handler);
  return () => void host.unlisten(id);
}
