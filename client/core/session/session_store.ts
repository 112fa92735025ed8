// The session: which server, which token, which user. Persisted under "veyrak-session".
import { create } from 'zustand';
import { isDesktopHost } from '../host/bridge';
import { persisted } from '../persist/persisted_store';
import { pageOrigin, trimServerAddress } from './server_address';
import { runSessionReset } from './session_reset_hook';
import type { User } from './user';

export interface SessionFields {
  url: string;
  token: string | null;
  user: User | null;
  hydrated: boolean;
  mustChangePassword: boolean;
  idleMinutes: number;
  signedOutReason: string | null;
}

export interface SessionState extends SessionFields {
  setUrl(address: string): void;
  login(token: string, user: User, options?: { mustChangePassword?: boolean }): void;
  setUser(user: User): void;
  setMustChangePassword(flag: boolean): void;
  setIdleMinutes(minutes: number): void;
  clearSignedOutReason(): void;
  logout(reason?: string): void;
}

type StoredSession = Pick<SessionFields, 'url' | 'token' | 'user' | 'mustChangePassword' | 'idleMinutes'>;

function initialUrl(): string {
  return isDesktopHost() ? '' : pageOrigin();
}

export function createSessionStore() {
  const store = create<SessionState>()(
    persisted<SessionState, StoredSession>(
      (set, get) => ({
        url: initialUrl(),
        token: null,
        user: null,
        hydrated: false,
        mustChangePassword: false,
        idleMinutes: 0,
        signedOutReason: null,
        setUrl: (address) => set({ url: trimServerAddress(address) }),
        login: (token, user, options) => {
          runSessionReset();
          set({
            token,
            user,
            mustChangePassword: options?.mustChangePassword ?? false,
            signedOutReason: null,
          });
        },
        setUser: (user) =>
          set((state) => ({
            user,
            mustChangePassword:
              typeof user.must_change_password === 'boolean'
                ? user.must_change_password
                : state.mustChangePassword,
            idleMinutes:
              typeof user.session?.idle_minutes === 'number' ? user.session.idle_minutes : state.idleMinutes,
          })),
        setMustChangePassword: (flag) => set({ mustChangePassword: flag }),
        setIdleMinutes: (minutes) => set({ idleMinutes: minutes }),
        clearSignedOutReason: () => set({ signedOutReason: null }),
        logout: (reason) => {
          const wasSignedIn = get().token !== null;
          set({
            token: null,
            user: null,
            mustChangePassword: false,
            idleMinutes: 0,
            signedOutReason: reason ?? null,
          });
          if (wasSignedIn) runSessionReset();
        },
      }),
      {
        key: 'veyrak-session',
        pick: ({ url, token, user, mustChangePassword, idleMinutes }) => ({
          url,
          token,
          user,
          mustChangePassword,
          idleMinutes,
        }),
        // A browser client always talks to the server that served it, whatever was stored.
        afterRead: () => {
          const browserUrl = isDesktopHost() ? {} : { url: pageOrigin() };
          store.setState({ ...browserUrl, hydrated: true });
        },
      },
    ),
  );
  return store;
}

export const sessionStore = createSessionStore();
