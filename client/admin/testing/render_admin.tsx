// Test helper: the console frame at an address, over a fresh query cache and a scripted server that answers
// each path from a table (anything else is a 404).
import { QueryClientProvider } from '@tanstack/react-query';
import { render } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { installFakeFetch, type Responder } from '../../core/api/fake_fetch';
import { createQueryClient } from '../../core/api/query_client';
import { setTestSession } from '../../core/api/test_session';
import { initCatalogues, loadNamespaces } from '../../core/i18n/i18n';
import { AdminFrame } from '../frame/admin_frame';

export const API = 'http://127.0.0.1:8787/api/v1';

/** Answers "METHOD /path" (path without the API prefix and query) from the table. */
export function routeAnswers(table: Record<string, (request: Request) => unknown>): Responder {
  return async (request) => {
    const path = new URL(request.url).pathname.replace('/api/v1', '');
    const answer = table[`${request.method} ${path}`];
    if (!answer) return Response.json({ detail: 'Not Found' }, { status: 404 });
    const body = await answer(request);
    return body instanceof Response ? body : Response.json(body);
  };
}

export async function renderAdmin(path: string, respond: Responder) {
  initCatalogues();
  await loadNamespaces(['admin']);
  await setTestSession({ url: 'http://127.0.0.1:8787', token: 'tok' });
  const fetch = installFakeFetch(respond);
  const queryClient = createQueryClient();
  const router = createMemoryRouter(
    [
      { path: '/admin/*', element: <AdminFrame /> },
      { path: '*', element: null },
    ],
    {
      initialEntries: [path],
    },
  );
  const user = userEvent.setup();
  const view = render(
    <QueryClientProvider client={queryClient}>
      <RouterProvider router={router} />
    </QueryClientProvider>,
  );
  return { ...view, router, queryClient, fetch, user };
}

/** The JSON bodies the page sent with the method to the path. */
export async function sentBodies(requests: readonly Request[], method: string, path: string) {
  const matching = requests.filter(
    (request) => request.method === method && new URL(request.url).pathname === `/api/v1${path}`,
  );
  return Promise.all(matching.map((request) => request.clone().json() as Promise<Record<string, unknown>>));
}
