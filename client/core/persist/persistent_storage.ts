// Where client state lives between runs: the host's store file inside the desktop host, else local storage.
// Every failure is swallowed here: reads give null and writes are dropped, so the client behaves as a fresh
// installation instead of failing.
import { isDesktopHost } from '../host/bridge';
import { kvStore } from '../host/kv_store';

export interface PersistentStorage {
  getItem(key: string): Promise<string | null>;
  setItem(key: string, value: string): Promise<void>;
  removeItem(key: string): Promise<void>;
}

// One load of the store file per page, shared by concurrent first uses and never retried: a failed load
// makes every later operation fail the same way.
let storeLoad: Promise<unknown> | null = null;

function loadedStore(): Promise<unknown> {
  storeLoad ??= kvStore.load(true);
  return storeLoad;
}

const hostStorage: PersistentStorage = {
  async getItem(key) {
    try {
      await loadedStore();
      const value = await kvStore.get(key);
      return typeof value === 'string' ? value : null;
    } catch {
      return null;
    }
  },
  async setItem(key, value) {
    try {
      await loadedStore();
      await kvStore.set(key, value);
      await kvStore.save();
    } catch {
      // Dropped: the in-memory state stays as changed.
    }
  },
  async removeItem(key) {
    try {
      await loadedStore();
      await kvStore.delete(key);
      await kvStore.save();
    } catch {
      // Dropped, as above.
    }
  },
};

const browserStorage: PersistentStorage = {
  getItem(key) {
    try {
      return Promise.resolve(window.localStorage.getItem(key));
    } catch {
      return Promise.resolve(null);
    }
  },
  setItem(key, value) {
    try {
      window.localStorage.setItem(key, value);
    } catch {
      // Blocked or full storage: dropped.
    }
    return Promise.resolve();
  },
  removeItem(key) {
    try {
      window.localStorage.removeItem(key);
    } catch {
      // Dropped.
    }
    return Promise.resolve();
  },
};

/** Chooses the backend per call, so a bridge installed after import (tests) is still honoured. */
export const persistentStorage: PersistentStorage = {
  getItem: (key) => (isDesktopHost() ? hostStorage : browserStorage).getItem(key),
  setItem: (key, value) => (isDesktopHost() ? hostStorage : browserStorage).setItem(key, value),
  removeItem: (key) => (isDesktopHost() ? hostStorage : browserStorage).removeItem(key),
};

/** Forgets the shared store load; only tests start a second "page". */
export function resetPersistentStorageForTests(): void {
  storeLoad = null;
}
