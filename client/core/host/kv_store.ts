// The host's key-value store file service. The host maps the one accepted file name to its own data folder.
import { invoke } from './bridge';

export const STORE_FILE = 'veyrak.json';

const call = <T>(command: string, args: Record<string, unknown> = {}) =>
  invoke<T>(command, { file: STORE_FILE, ...args });

export const kvStore = {
  load: (autoSave: boolean) => call<null>('store_load', { auto_save: autoSave }),
  loaded: () => call<boolean>('store_loaded'),
  get: (key: string) => call<unknown>('store_get', { key }),
  set: (key: string, value: unknown) => call<null>('store_set', { key, value }),
  has: (key: string) => call<boolean>('store_has', { key }),
  delete: (key: string) => call<boolean>('store_delete', { key }),
  clear: () => call<null>('store_clear'),
  reset: () => call<null>('store_reset'),
  keys: () => call<string[]>('store_keys'),
  values: () => call<unknown[]>('store_values'),
  entries: () => call<[string, unknown][]>('store_entries'),
  length: () => call<number>('store_length'),
  reload: () => call<null>('store_reload'),
  save: () => call<null>('store_save'),
};
