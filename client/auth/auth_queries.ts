// The requests of connecting and signing in, their query keys and their query options. The sign-in, provider,
// single-sign-on and health requests carry no token and never sign a session out: a 401 there means wrong
// credentials, not an expired session.
import { queryOptions } from '@tanstack/react-query';
import { api, type MethodOptions } from '../core/api/api_client';
import type { User } from '../core/session/user';

export const SIGN_IN_METHODS_FRESH_MS = 60_000;

export const authKeys = {
  all: ['auth'] as const,
  providers: () => [...authKeys.all, 'providers'] as const,
};

const WITHOUT_SESSION: MethodOptions = { auth: false, logoutOn401: false };

export interface SingleSignOnProvider {
  id: string;
  name: string;
}

export interface SignInMethods {
  local: boolean;
  ldap: boolean;
  oidc: SingleSignOnProvider[];
}

/** What the screen offers while the answer is awaited, and when it never comes. */
export const FALLBACK_SIGN_IN_METHODS: SignInMethods = { local: true, ldap: false, oidc: [] };

const nonEmptyText = (value: unknown): value is string => typeof value === 'string' && value !== '';

/** Reads "/auth/providers" leniently: password sign-in stays on unless refused outright. */
export function readSignInMethods(answer: unknown): SignInMethods {
  const fields = typeof answer === 'object' && answer !== null ? (answer as Record<string, unknown>) : {};
  const providers = Array.isArray(fields.oidc) ? (fields.oidc as unknown[]) : [];
  return {
    local: fields.local !== false,
    ldap: fields.ldap === true,
    oidc: providers.flatMap((entry) => {
      const { id, name } = (typeof entry === 'object' && entry !== null ? entry : {}) as Record<
        string,
        unknown
      >;
      return nonEmptyText(id) ? [{ id, name: nonEmptyText(name) ? name : id }] : [];
    }),
  };
}

export function signInMethodsQuery() {
  return queryOptions({
    queryKey: authKeys.providers(),
    queryFn: async ({ signal }) =>
      readSignInMethods(await api.get('/auth/providers', { ...WITHOUT_SESSION, signal })),
    staleTime: SIGN_IN_METHODS_FRESH_MS,
  });
}

export interface HealthAnswer {
  version?: unknown;
}

export function fetchHealth(address: string, signal: AbortSignal): Promise<HealthAnswer | undefined> {
  return api.get<HealthAnswer>('/health', { ...WITHOUT_SESSION, baseUrl: address, signal });
}

export interface SignInAnswer {
  access_token: string;
  user: User;
  must_change_password?: unknown;
}

export function signIn(username: string, password: string, signal?: AbortSignal): Promise<SignInAnswer> {
  return api.post<SignInAnswer>('/auth/login', { username, password }, { ...WITHOUT_SESSION, signal });
}

export interface SingleSignOnSession {
  session_id: string;
  authorize_url: string;
  expires_in?: unknown;
}

export function startSingleSignOn(providerId: string): Promise<SingleSignOnSession> {
  return api.post<SingleSignOnSession>('/auth/oidc/session', { provider_id: providerId }, WITHOUT_SESSION);
}

export interface SingleSignOnState {
  status?: unknown;
  access_token?: unknown;
  user?: unknown;
  error?: unknown;
}

export function fetchSingleSignOnState(sessionId: string): Promise<SingleSignOnState | undefined> {
  return api.get<SingleSignOnState>(`/auth/oidc/session/${encodeURIComponent(sessionId)}`, WITHOUT_SESSION);
}

/** Answers nothing that is read; a refusal arrives as the ApiError. */
export function changePassword(oldPassword: string, newPassword: string): Promise<unknown> {
  return api.post('/auth/change-password', { old_password: oldPassword, new_password: newPassword });
}
