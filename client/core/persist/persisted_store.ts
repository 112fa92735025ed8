// The persistence of client stores: a chosen subset of fields written as {"state": …, "version": 0} under a
// "veyrak-" key. Nothing is written until the stored state has been read and merged, because an early write
// would overwrite the saved session with the initial one.
import type { StateCreator, StoreMutatorIdentifier } from 'zustand';
import { persist, type PersistOptions, type PersistStorage, type StorageValue } from 'zustand/middleware';
import { persistentStorage } from './persistent_storage';

const ENVELOPE_VERSION = 0;

/** Parses a stored envelope; anything unreadable, or of another numeric version, counts as nothing stored. */
export function parseEnvelope<P>(text: string | null): StorageValue<P> | null {
  if (text === null) return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof value !== 'object' || value === null) return null;
  const { state, version } = value as { state?: unknown; version?: unknown };
  if (typeof version === 'number' && version !== ENVELOPE_VERSION) return null;
  if (typeof state !== 'object' || state === null || Array.isArray(state)) return null;
  return { state: state as P, version: ENVELOPE_VERSION };
}

/**
 * Stored fields win; fields that were not stored keep their initial value. Only data fields the store has are
 * taken, so a tampered envelope can neither add fields nor replace an operation.
 */
function mergeStored<S>(current: S, stored: unknown): S {
  if (typeof stored !== 'object' || stored === null) return current;
  const merged = { ...current } as Record<string, unknown>;
  for (const [field, value] of Object.entries(stored)) {
    if (Object.hasOwn(merged, field) && typeof merged[field] !== 'function') merged[field] = value;
  }
  return merged as S;
}

/**
 * Storage for one store whose writes stay closed until `open` is called after the stored state is merged. A write
 * of the text already stored is skipped: every start would otherwise rewrite the file unchanged (two more bridge
 * calls and a disk write on the way to the first screen).
 */
function gatedStorage<P>(): PersistStorage<P> & { open(): void } {
  let isOpen = false;
  let storedText: string | null = null;
  return {
    open() {
      isOpen = true;
    },
    getItem: async (name) => {
      storedText = await persistentStorage.getItem(name);
      return parseEnvelope<P>(storedText);
    },
    setItem: (name, value) => {
      if (!isOpen) return;
      const text = JSON.stringify({ state: value.state, version: ENVELOPE_VERSION });
      if (text === storedText) return;
      storedText = text;
      return persistentStorage.setItem(name, text);
    },
    removeItem: (name) => {
      storedText = null;
      return persistentStorage.removeItem(name);
    },
  };
}

export interface PersistedStoreOptions<S, P> {
  /** The storage key; always begins with "veyrak-". */
  key: `veyrak-${string}`;
  /** The fields that are stored. */
  pick: (state: S) => P;
  /** Runs once after the stored state was read (or reading failed), with writes already open. */
  afterRead?: () => void;
}

/** Wraps a zustand state creator so that the picked fields persist through `persistentStorage`. */
export function persisted<S, P, Mps extends [StoreMutatorIdentifier, unknown][] = []>(
  creator: StateCreator<S, [...Mps, ['zustand/persist', unknown]], []>,
  options: PersistedStoreOptions<S, P>,
): StateCreator<S, Mps, [['zustand/persist', P]]> {
  const storage = gatedStorage<P>();
  const persistOptions: PersistOptions<S, P> = {
    name: options.key,
    version: ENVELOPE_VERSION,
    storage,
    partialize: options.pick,
    merge: (stored, current) => mergeStored(current, stored),
    onRehydrateStorage: () => () => {
      storage.open();
      options.afterRead?.();
    },
  };
  return persist(creator, persistOptions);
}
