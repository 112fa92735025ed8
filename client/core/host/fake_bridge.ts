// A scripted stand-in for the host bridge in unit tests: records every call and answers from handlers.
import type { HostBridge, HostEventHandler } from './bridge';

export type FakeHandler = (args: Record<string, unknown> | undefined, bytes?: Uint8Array) => unknown;

export interface FakeCall {
  command: string;
  args: Record<string, unknown> | undefined;
}

export interface FakeBridge {
  calls: FakeCall[];
  /** Delivers a host event to the page's listeners. */
  emit(event: string, payload: unknown): void;
}

/**
 * Installs a fake bridge. A handler's return value (or promise) resolves the call; a thrown string or a
 * rejected promise rejects it; a command without a handler is refused like the host refuses it.
 */
export function installFakeBridge(handlers: Record<string, FakeHandler> = {}): FakeBridge {
  const calls: FakeCall[] = [];
  const listeners = new Map<number, { event: string; handler: HostEventHandler }>();
  let nextId = 1;
  const bridge: HostBridge = {
    invoke(command, args, bytes) {
      calls.push({ command, args });
      const handler = handlers[command];
      if (!handler) return Promise.reject(`command not allowed: ${command}`);
      try {
        const raw = bytes instanceof ArrayBuffer ? new Uint8Array(bytes) : bytes;
        return Promise.resolve(handler(args, raw));
      } catch (reason) {
        return Promise.reject(reason);
      }
    },
    listen(event, handler) {
      const id = nextId++;
      listeners.set(id, { event, handler });
      return Promise.resolve(id);
    },
    unlisten(id) {
      listeners.delete(id);
    },
  };
  window.__VEYRAK_HOST__ = bridge;
  return {
    calls,
    emit(event, payload) {
      for (const listener of listeners.values()) if (listener.event === event) listener.handler(payload);
    },
  };
}

export function removeFakeBridge(): void {
  delete window.__VEYRAK_HOST__;
}
