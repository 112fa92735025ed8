// The stand-in's test hooks, for setting up each end-to-end test through real HTTP (no token needed).
import { expect, type APIRequestContext } from '@playwright/test';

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
