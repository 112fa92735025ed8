// Renders the real route table in a memory router over a fresh query cache, with a session set for the case.
import { QueryClientProvider } from '@tanstack/react-query';
import { render } from '@testing-library/react';
import type { QueryClient } from '@tanstack/react-query';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { createQueryClient } from '../../core/api/query_client';
import { setTestSession } from '../../core/api/test_session';
import { installFakeBridge } from '../../core/host/fake_bridge';
import { initCatalogues } from '../../core/i18n/i18n';
import type { SessionFields } from '../../core/session/session_store';
import type { User } from '../../core/session/user';
import { createRoutes } from '../routes/route_table';

export const TEST_USER: User = {
  username: 'ada',
  display_name: 'Ada',
  role: { id: 'r1', name: 'Member', is_admin: false },
};
export const TEST_SERVER = 'http://127.0.0.1:8787';

export type TestSession = Partial<
  Pick<SessionFields, 'url' | 'token' | 'user' | 'mustChangePassword' | 'hydrated'>
>;

interface RenderOptions {
  inDesktopHost?: boolean;
  /** A cache shared with an earlier render, to see what it kept. */
  queryClient?: QueryClient;
}

export async function renderRoutes(
  path: string,
  session: TestSession,
  { inDesktopHost = false, queryClient = createQueryClient() }: RenderOptions = {},
) {
  initCatalogues();
  if (inDesktopHost) installFakeBridge();
  await setTestSession({ user: session.token ? TEST_USER : null, ...session });
  const router = createMemoryRouter(createRoutes(), { initialEntries: [path] });
  const view = render(
    <QueryClientProvider client={queryClient}>
      <RouterProvider router={router} />
    </QueryClientProvider>,
  );
  return { router, queryClient, ...view };
}
