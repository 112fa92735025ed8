// The stand-in's test hooks, for setting up each end-to-end test through real HTTP (no token needed).
import { expect, type APIRequestContext, type Page } from '@playwright/test';

/** The first administrator's password, fixed by the harness for every run. */
export const ADMIN_PASSWORD = 'e2e administrator password';

export interface TestUser {
  username: string;
  password: string;
  display_name?: string;
  is_admin?: boolean;
  active?: boolean;
  must_change_password?: boolean;
}

/** Removes every account, token and sign-on session and restores the default settings. */
export async function resetServer(request: APIRequestContext): Promise<void> {
  const answer = await request.post('/api/v1/_test/reset', { data: {} });
  expect(answer.status(), await answer.text()).toBe(204);
}

/** Creates an account and returns the user record the server answered. */
export async function createUser(
  request: APIRequestContext,
  user: TestUser,
): Promise<Record<string, unknown>> {
  const answer = await request.post('/api/v1/_test/users', { data: user });
  expect(answer.status(), await answer.text()).toBe(201);
  return (await answer.json()) as Record<string, unknown>;
}

/** Changes settings of the installation (`auth_local_enabled`, `session_idle_minutes`, …). */
export async function changeSettings(
  request: APIRequestContext,
  settings: Record<string, unknown>,
): Promise<void> {
  const answer = await request.patch('/api/v1/_test/settings', { data: settings });
  expect(answer.status(), await answer.text()).toBe(200);
}

export interface SignedInSession {
  token: string;
  user: Record<string, unknown>;
}

/** Signs in through the API, as the sign-in screen would, and returns the token and the user record. */
export async function signInThroughApi(
  request: APIRequestContext,
  username: string,
  password: string,
): Promise<SignedInSession> {
  const answer = await request.post('/api/v1/auth/login', { data: { username, password } });
  expect(answer.status(), await answer.text()).toBe(200);
  const { access_token: token, user } = (await answer.json()) as {
    access_token: string;
    user: Record<string, unknown>;
  };
  return { token, user };
}

/** Makes the account, signs it in and stores the session in the page as a signed-in user leaves it. */
export async function storeSignedInSession(
  page: Page,
  request: APIRequestContext,
  user: TestUser,
): Promise<string> {
  await createUser(request, user);
  const session = await signInThroughApi(request, user.username, user.password);
  await page.addInitScript(
    (state) => localStorage.setItem('veyrak-session', JSON.stringify({ state, version: 0 })),
    {
      url: '',
      token: session.token,
      user: session.user,
      mustChangePassword: false,
      idleMinutes: 0,
    },
  );
  return session.token;
}
