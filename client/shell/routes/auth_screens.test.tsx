// The auth screens in the real route table, against a scripted server.
import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { installFakeFetch } from '../../core/api/fake_fetch';
import { currentUserKeys } from '../../core/session/current_user_queries';
import { sessionStore } from '../../core/session/session_store';
import { renderRoutes, TEST_SERVER, TEST_USER } from '../testing/render_routes';

const signedOut = { url: TEST_SERVER, token: null };

describe('sign-in screen', () => {
  it('with password sign-in off and one unnamed provider offers that provider and "Administrator sign-in"', async () => {
    installFakeFetch(() => Response.json({ local: false, ldap: true, oidc: [{ id: 'corp' }] }));
    await renderRoutes('/login', signedOut);
    const provider = await screen.findByRole('button', { name: 'Sign in with corp' });
    expect(provider).toHaveClass('kit-button--primary');
    expect(screen.queryByLabelText('Username')).toBeNull();
    expect(screen.queryByRole('separator')).toBeNull();
    expect(screen.getByText('Use the credentials issued by your Veyrak administrator.')).toBeInTheDocument();

    await userEvent.click(screen.getByRole('button', { name: 'Administrator sign-in' }));
    expect(screen.getByLabelText('Username')).toHaveFocus();
    expect(screen.getByRole('separator')).toHaveTextContent('or');
    expect(screen.getByText('Use your domain account.')).toBeInTheDocument();
  });

  it.each([
    ['the providers cannot be fetched', () => Response.json({ detail: 'down' }, { status: 500 })],
    ['the answer is not an object', () => Response.json('nothing')],
  ])('when %s, offers password sign-in only', async (_name, respond) => {
    installFakeFetch(respond);
    await renderRoutes('/login', signedOut);
    expect(await screen.findByLabelText('Username')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /^Sign in with/ })).toBeNull();
  });

  it.each<[string, Response, string]>([
    [
      'a 403 shows the detail in the alert',
      Response.json({ detail: 'This account is deactivated.' }, { status: 403 }),
      'This account is deactivated.',
    ],
    [
      'a 423 without a lock end says the account is locked',
      Response.json({ detail: 'locked' }, { status: 423 }),
      'Too many failed attempts. The account is temporarily locked.',
    ],
  ])('%s', async (_name, answer, text) => {
    installFakeFetch((request) =>
      request.url.endsWith('/auth/login') ? answer.clone() : Response.json({ local: true }),
    );
    await renderRoutes('/login', signedOut);
    await userEvent.type(await screen.findByLabelText('Username'), 'ada');
    await userEvent.type(screen.getByLabelText('Password'), 'pw');
    await userEvent.click(screen.getByRole('button', { name: 'Sign in' }));
    expect(await screen.findByRole('alert')).toHaveTextContent(text);
    expect(screen.getByLabelText('Username')).toBeEnabled();
  });

  it('asks for both fields before sending anything', async () => {
    const fetch = installFakeFetch(() => Response.json({ local: true }));
    await renderRoutes('/login', signedOut);
    await userEvent.type(await screen.findByLabelText('Username'), '   ');
    await userEvent.type(screen.getByLabelText('Password'), 'pw');
    await userEvent.click(screen.getByRole('button', { name: 'Sign in' }));
    expect(screen.getByText('Enter your username and password.')).toBeInTheDocument();
    expect(fetch.requests.filter((request) => request.method === 'POST')).toEqual([]);
  });

  it('sends the trimmed username and the password as typed, without a token, and lands on the chat', async () => {
    const fetch = installFakeFetch((request) =>
      request.url.endsWith('/auth/login')
        ? Response.json({ access_token: 'new-token', user: TEST_USER, must_change_password: false })
        : Response.json(request.url.endsWith('/auth/me') ? TEST_USER : { local: true }),
    );
    const { router } = await renderRoutes('/login', signedOut);
    await userEvent.type(await screen.findByLabelText('Username'), '  ada ');
    await userEvent.type(screen.getByLabelText('Password'), ' pass word ');
    await userEvent.click(screen.getByRole('button', { name: 'Sign in' }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/chat'));
    const login = fetch.requests.find((request) => request.url.endsWith('/auth/login'))!;
    expect(await login.json()).toEqual({ username: 'ada', password: ' pass word ' });
    expect(login.headers.get('Authorization')).toBeNull();
    expect(sessionStore.getState().token).toBe('new-token');
  });
});

describe('forced password change', () => {
  it('removes the cached user before clearing the flag, so the user is not sent back', async () => {
    const cachedUser = { ...TEST_USER, must_change_password: true };
    const fetch = installFakeFetch((request) =>
      request.url.endsWith('/auth/change-password')
        ? new Response(null, { status: 204 })
        : Response.json({ ...TEST_USER, must_change_password: false }),
    );
    const { router, queryClient } = await renderRoutes('/change-password', {
      url: TEST_SERVER,
      token: 'tok',
      mustChangePassword: true,
    });
    queryClient.setQueryData(currentUserKeys.all, cachedUser);
    await userEvent.type(await screen.findByLabelText('Current password'), 'old password 1');
    await userEvent.type(screen.getByLabelText('New password'), 'new password 12');
    await userEvent.type(screen.getByLabelText('Confirm new password'), 'new password 12');
    await userEvent.click(screen.getByRole('button', { name: 'Change password' }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/chat'));
    await within(await screen.findByRole('main')).findByRole('heading', { name: 'What can I help with?' });
    await waitFor(() =>
      expect(fetch.requests.some((request) => request.url.endsWith('/auth/me'))).toBe(true),
    );
    expect(router.state.location.pathname).toBe('/chat');
    expect(sessionStore.getState().mustChangePassword).toBe(false);
    const change = fetch.requests.find((request) => request.url.endsWith('/auth/change-password'))!;
    expect(await change.json()).toEqual({ old_password: 'old password 1', new_password: 'new password 12' });
  });

  it('without a pending change leaves for the chat at once', async () => {
    installFakeFetch(() => Response.json(TEST_USER));
    const { router } = await renderRoutes('/change-password', { url: TEST_SERVER, token: 'tok' });
    await waitFor(() => expect(router.state.location.pathname).toBe('/chat'));
  });
});
