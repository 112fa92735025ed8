// The page and the API come from the same stand-in: its test hooks make an account the page can sign in with.
import { expect, test } from '@playwright/test';
import { createUser, resetServer } from './support/standin';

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
  const login = await request.post('/api/v1/auth/login', {
    data: { username: 'e2e-user', password: 'e2e user password' },
  });
  expect(login.status()).toBe(200);
  const { access_token: token } = (await login.json()) as { access_token: string };
  const me = await request.get('/api/v1/auth/me', { headers: { Authorization: `Bearer ${token}` } });
  expect(await me.json()).toMatchObject({ username: 'e2e-user', display_name: 'E2E User' });
});
