import { act, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installFakeFetch } from '../../core/api/fake_fetch';
import { sessionStore } from '../../core/session/session_store';
import { uiStore } from '../../core/stores/ui_store';
import { renderRoutes, TEST_SERVER, TEST_USER, type TestSession } from '../testing/render_routes';

const signedOut: TestSession = { url: TEST_SERVER, token: null };
const signedIn: TestSession = { url: TEST_SERVER, token: 'tok' };

beforeEach(() => {
  uiStore.setState({ settingsOpen: false });
  installFakeFetch(() => Response.json(TEST_USER));
});
// The waiting case leaves the shared session unread; later cases start from a read one.
afterEach(() => sessionStore.setState({ hydrated: true }));

describe('route guards', () => {
  it.each<[string, string, TestSession, boolean, string]>([
    ['root with a token goes to chat', '/', signedIn, false, '/chat'],
    ['root without a token goes to sign-in', '/', signedOut, false, '/login'],
    [
      'host without an address goes to connect even with a token',
      '/',
      { url: '', token: 'tok' },
      true,
      '/connect',
    ],
    [
      'host without an address and no token goes to connect',
      '/chat/c1',
      { url: '', token: null },
      true,
      '/connect',
    ],
    ['host with an address and a token stays', '/chat/c1', signedIn, true, '/chat/c1'],
    [
      'browser with an empty address is never sent to connect',
      '/',
      { url: '', token: null },
      false,
      '/login',
    ],
    ['sign-in while signed in goes to chat', '/login', signedIn, false, '/chat'],
    ['connect while signed in goes to chat', '/connect', signedIn, false, '/chat'],
    [
      'connect in the host without an address keeps the token there',
      '/connect',
      { url: '', token: 'tok' },
      true,
      '/connect',
    ],
    ['sign-in while signed out stays', '/login', signedOut, false, '/login'],
    [
      'a forced change confines to the change screen',
      '/knowledge/k1',
      { ...signedIn, mustChangePassword: true },
      false,
      '/change-password',
    ],
    [
      'a forced change is reached through sign-in too',
      '/login',
      { ...signedIn, mustChangePassword: true },
      false,
      '/change-password',
    ],
    [
      'the change screen itself stays',
      '/change-password',
      { ...signedIn, mustChangePassword: true },
      false,
      '/change-password',
    ],
    ['the change screen needs a session', '/change-password', signedOut, false, '/login'],
    ['an unknown route while signed out goes to sign-in', '/nowhere', signedOut, false, '/login'],
    ['the viewer needs a session', '/viewer/documents/d%2F1', signedOut, false, '/login'],
    ['the design page needs no session', '/dev/ui', signedOut, false, '/dev/ui'],
    ['admin routes have no role check', '/admin/users', signedIn, false, '/admin/users'],
  ])('%s', async (_name, path, session, inHost, expected) => {
    const { router } = await renderRoutes(path, session, { inDesktopHost: inHost });
    await waitFor(() => expect(router.state.location.pathname).toBe(expected));
  });

  it('shows only a spinner until the stored session has been read', async () => {
    const { router } = await renderRoutes('/chat', { ...signedIn, hydrated: false });
    expect(screen.getByRole('status', { name: 'Loading' })).toBeInTheDocument();
    expect(screen.queryByRole('main')).not.toBeInTheDocument();
    expect(router.state.location.pathname).toBe('/chat');
  });

  it('sends the user to sign-in as soon as the session ends elsewhere', async () => {
    const { router } = await renderRoutes('/knowledge', signedIn);
    await within(await screen.findByRole('main')).findByText('Knowledge');
    act(() => sessionStore.getState().logout());
    await waitFor(() => expect(router.state.location.pathname).toBe('/login'));
  });
});

describe('signed-in routes', () => {
  it('"settings" opens the settings dialog flag and lands on chat', async () => {
    const { router } = await renderRoutes('/settings', signedIn);
    await waitFor(() => expect(router.state.location.pathname).toBe('/chat'));
    expect(uiStore.getState().settingsOpen).toBe(true);
    expect(router.state.historyAction).toBe('REPLACE');
  });

  it('"settings" opens nothing for a signed-out visitor', async () => {
    const { router } = await renderRoutes('/settings', signedOut);
    await waitFor(() => expect(router.state.location.pathname).toBe('/login'));
    expect(uiStore.getState().settingsOpen).toBe(false);
  });

  it('an unknown route shows "Page not found" and "Back to chat" returns to chat', async () => {
    const { router } = await renderRoutes('/nowhere/at/all', signedIn);
    expect(await screen.findByText('Page not found')).toBeInTheDocument();
    expect(screen.getByText('This route does not exist in Veyrak Pro.')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Back to chat' }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/chat'));
    expect(router.state.historyAction).toBe('REPLACE');
    expect(screen.queryByText('Page not found')).not.toBeInTheDocument();
  });
});
