import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installFakeBridge } from '../host/fake_bridge';
import { resetPersistentStorageForTests } from '../persist/persistent_storage';
import { normalizeServerAddress } from './server_address';
import { createSessionStore } from './session_store';
import { setSessionResetHook } from './session_reset_hook';
import { isAdmin, type User } from './user';

const user: User = {
  username: 'ann',
  display_name: 'Ann',
  role: { id: 'r1', name: 'Member', is_admin: false },
};

async function hydratedStore() {
  const store = createSessionStore();
  await waitFor(() => store.getState().hydrated);
  return store;
}

async function waitFor(condition: () => boolean) {
  for (let i = 0; i < 200 && !condition(); i++) await new Promise((resolve) => setTimeout(resolve, 1));
  expect(condition()).toBe(true);
}

/** A fake host store file whose reads can be held back to show what happens before hydration. */
function fakeHostStore(initial: Record<string, string> = {}, options: { loadFails?: boolean } = {}) {
  const file = new Map(Object.entries(initial));
  let releaseRead: () => void = () => undefined;
  const readGate = new Promise<void>((resolve) => (releaseRead = resolve));
  const bridge = installFakeBridge({
    store_load: () => (options.loadFails ? Promise.reject('unreadable') : null),
    store_get: async (args) => {
      await readGate;
      return file.get(args!.key as string) ?? null;
    },
    store_set: (args) => void file.set(args!.key as string, args!.value as string),
    store_delete: (args) => file.delete(args!.key as string),
    store_save: () => null,
  });
  return { file, bridge, releaseRead };
}

beforeEach(() => resetPersistentStorageForTests());
afterEach(() => setSessionResetHook(null));

describe('persisted session envelope', () => {
  it.each([
    [
      'stored fields win, others keep their initial value',
      { state: { token: 't1', idleMinutes: 15 }, version: 0 },
      { token: 't1', idleMinutes: 15, mustChangePassword: false },
    ],
    ['another version is ignored', { state: { token: 't1' }, version: 1 }, { token: null }],
    ['a version that is not a number is read', { state: { token: 't2' }, version: '0' }, { token: 't2' }],
    [
      'stored operations and unknown fields are not taken',
      { state: { logout: 1, extra: 2 }, version: 0 },
      {},
    ],
  ])('%s', async (_name, envelope, expected) => {
    localStorage.setItem('veyrak-session', JSON.stringify(envelope));
    const state = (await hydratedStore()).getState();
    expect(state).toMatchObject(expected);
    expect(typeof state.logout).toBe('function');
    expect(state).not.toHaveProperty('extra');
  });

  it('ignores unreadable JSON and starts signed out', async () => {
    localStorage.setItem('veyrak-session', '{"state": {"token": ');
    expect((await hydratedStore()).getState().token).toBeNull();
  });

  it('replaces a stored address from another origin with the page origin in a browser', async () => {
    localStorage.setItem(
      'veyrak-session',
      JSON.stringify({ state: { url: 'https://elsewhere.example' }, version: 0 }),
    );
    const store = await hydratedStore();
    expect(store.getState().url).toBe(window.location.origin);
    await waitFor(() => localStorage.getItem('veyrak-session')!.includes(window.location.origin));
  });

  it('writes nothing to the host file until the stored session was read', async () => {
    const host = fakeHostStore({
      'veyrak-session': JSON.stringify({
        state: { url: 'https://core.corp', token: 'kept', user },
        version: 0,
      }),
    });
    const store = createSessionStore();
    store.getState().setIdleMinutes(30);
    await new Promise((resolve) => setTimeout(resolve, 5));
    expect(host.bridge.calls.filter((call) => call.command === 'store_set')).toEqual([]);
    host.releaseRead();
    await waitFor(() => store.getState().hydrated);
    await waitFor(() => host.bridge.calls.some((call) => call.command === 'store_set'));
    const saved = JSON.parse(host.file.get('veyrak-session')!) as { state: Record<string, unknown> };
    expect(saved.state).toMatchObject({ url: 'https://core.corp', token: 'kept' });
  });

  it('stores an empty address in the host file on a first run, once hydrated', async () => {
    const host = fakeHostStore();
    host.releaseRead();
    const store = await hydratedStore();
    expect(store.getState().url).toBe('');
    await waitFor(() => host.file.has('veyrak-session'));
    expect(JSON.parse(host.file.get('veyrak-session')!)).toEqual({
      state: { url: '', token: null, user: null, mustChangePassword: false, idleMinutes: 0 },
      version: 0,
    });
    expect(host.bridge.calls.filter((call) => call.command === 'store_load')).toHaveLength(1);
  });

  it('leaves the host file alone on a start that changes nothing, and writes the next change', async () => {
    const stored = {
      url: 'https://core.corp',
      token: 'kept',
      user,
      mustChangePassword: false,
      idleMinutes: 0,
    };
    const host = fakeHostStore({ 'veyrak-session': JSON.stringify({ state: stored, version: 0 }) });
    host.releaseRead();
    const store = await hydratedStore();
    await new Promise((resolve) => setTimeout(resolve, 5));
    const writes = () =>
      host.bridge.calls.filter((call) => ['store_set', 'store_save'].includes(call.command));
    expect(writes()).toEqual([]);
    store.getState().setIdleMinutes(15);
    await waitFor(() => writes().length === 2);
    expect(JSON.parse(host.file.get('veyrak-session')!)).toMatchObject({ state: { idleMinutes: 15 } });
  });

  it('keeps working in memory when the host file cannot be loaded, without loading it again', async () => {
    const host = fakeHostStore({}, { loadFails: true });
    host.releaseRead();
    const store = await hydratedStore();
    store.getState().login('t', user);
    await new Promise((resolve) => setTimeout(resolve, 5));
    expect(store.getState().token).toBe('t');
    expect(host.bridge.calls.map((call) => call.command)).toEqual(['store_load']);
  });
});

describe('session operations', () => {
  it.each([
    ['  https://core.corp/  ', 'https://core.corp'],
    ['https://core.corp///', 'https://core.corp'],
    ['http://10.0.0.5:8787/api', 'http://10.0.0.5:8787/api'],
    ['not an address', 'not an address'],
    ['', ''],
  ])('setUrl(%j) stores %j', async (input, expected) => {
    const store = await hydratedStore();
    store.getState().setUrl(input);
    expect(store.getState().url).toBe(expected);
  });

  it('runs the reset hook before signing in and after signing out, once', async () => {
    const store = await hydratedStore();
    const seen: (string | null)[] = [];
    setSessionResetHook(() => seen.push(store.getState().token));
    store.getState().login('first', user);
    expect(seen).toEqual([null]);
    store.getState().login('second', user, { mustChangePassword: true });
    expect(seen).toEqual([null, 'first']);
    expect(store.getState().mustChangePassword).toBe(true);
    store.getState().setUrl('https://core.corp');
    store.getState().setIdleMinutes(20);
    store.getState().logout('idle');
    expect(seen).toEqual([null, 'first', null]);
    expect(store.getState()).toMatchObject({
      token: null,
      user: null,
      url: 'https://core.corp',
      idleMinutes: 0,
      mustChangePassword: false,
      signedOutReason: 'idle',
    });
    store.getState().logout();
    expect(seen).toHaveLength(3);
    expect(store.getState().signedOutReason).toBeNull();
  });

  it.each([
    ['both fields present', { must_change_password: true, session: { idle_minutes: 30 } }, true, 30],
    ['session without idle minutes keeps the old value', { session: {} }, false, 10],
    ['a non-boolean flag keeps the old value', { must_change_password: 'yes' }, false, 10],
    ['a non-number idle value keeps the old value', { session: { idle_minutes: '5' } }, false, 10],
  ])('setUser: %s', async (_name, fields, mustChange, idle) => {
    const store = await hydratedStore();
    store.getState().setIdleMinutes(10);
    const next = { ...user, ...fields } as User;
    store.getState().setUser(next);
    expect(store.getState()).toMatchObject({ user: next, mustChangePassword: mustChange, idleMinutes: idle });
  });
});

describe('helpers', () => {
  it.each([
    ['https://core.corp.internal/', 'https://core.corp.internal'],
    ['  HTTP://127.0.0.1:8787//  ', 'HTTP://127.0.0.1:8787'],
    ['ftp://files.corp', ''],
    ['https://', ''],
    ['https:///', ''],
    ['', ''],
    ['core.corp', ''],
    ['javascript:alert(1)', ''],
    ['http://exa mple.com', ''],
  ])('normalizeServerAddress(%j) = %j', (input, expected) => {
    expect(normalizeServerAddress(input)).toBe(expected);
  });

  it.each([
    [{ ...user, role: { id: 'a', name: 'Admin', is_admin: true } }, true],
    [{ ...user, role: { id: 'a', name: 'Admin', is_admin: 'true' } }, false],
    [{ ...user, role: undefined }, false],
    [null, false],
  ])('isAdmin(%j) = %s', (candidate, expected) => {
    expect(isAdmin(candidate as User | null)).toBe(expected);
  });
});
