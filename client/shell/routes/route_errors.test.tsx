// A screen that throws while rendering, or whose code fails to load, shows the error screen in its place; the
// always-mounted layer and, inside the signed-in frame, the frame itself stay.
import { screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeFetch } from '../../core/api/fake_fetch';
import { toast } from '../../core/toast/toast';
import { renderRoutes, TEST_SERVER, TEST_USER } from '../testing/render_routes';

vi.mock('../../auth/sign_in/sign_in_screen', () => ({
  default: () => {
    throw new Error('a render error');
  },
}));
vi.mock('../../auth/password_change/password_change_screen', () => {
  throw new Error('Failed to fetch dynamically imported module');
});
vi.mock('../../workspace/projects/projects_page', () => ({
  ProjectsPage: () => {
    throw new Error('a render error in the frame');
  },
}));

beforeEach(() => {
  installFakeFetch(() => Response.json(TEST_USER));
  // React reports the caught error on the console; the screen is what is under test.
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

async function expectErrorScreen(container: HTMLElement = document.body) {
  const scope = within(container);
  expect(await scope.findByRole('button', { name: 'Try again' })).toBeInTheDocument();
  expect(scope.getByText('Something went wrong')).toBeInTheDocument();
}

describe('route errors', () => {
  it.each([
    ['a render error', '/login', { url: TEST_SERVER, token: null }],
    ['a failed load', '/change-password', { url: TEST_SERVER, token: 'tok', mustChangePassword: true }],
  ])('%s shows "Try again" and keeps the toast area', async (_name, path, session) => {
    await renderRoutes(path, session);
    await expectErrorScreen();
    toast.error('Raised on the error screen');
    expect(await screen.findByText('Raised on the error screen')).toBeInTheDocument();
  });

  it('a render error inside the signed-in frame keeps the frame around it', async () => {
    await renderRoutes('/projects', { url: TEST_SERVER, token: 'tok' });
    await expectErrorScreen(await screen.findByRole('main'));
    expect(await screen.findByRole('complementary')).toBeInTheDocument();
  });
});
