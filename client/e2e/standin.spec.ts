// The page and the API come from the same stand-in: its test hooks make an account the page can sign in with.
import { expect, test } from '@playwright/test';
import { createUser, resetServer, signInThroughApi } from './support/standin';

test('the stand-in serves the client and signs in an account made through its test hooks', async ({
  request,
}) => {
  await resetServer(request);
  await createUser(request, {
    username: 'e2e-user',
    password: 'e2e user password',
    display_name: 'E2E User',
  });
  const page = await request.get('/');
  expect(page.headers()['cache-control']).toBe('no-cache');
  const { token } = await signInThroughApi(request, 'e2e-user', 'e2e user password');
  const me = await request.get('/api/v1/auth/me', { headers: { Authorization: `Bearer ${token}` } });
  expect(await me.json()).toMatchObject({ username: 'e2e-user', display_name: 'E2E User' });
});
