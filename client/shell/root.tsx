// The root of the interface: the query cache, the hash router with the route table (whose always-mounted layer
// holds the toast area) and the splash.
import { QueryClientProvider } from '@tanstack/react-query';
import { useState } from 'react';
import { createHashRouter, RouterProvider } from 'react-router';
import { queryClient } from '../core/api/query_client';
import { createRoutes } from './routes/route_table';
import { Splash } from './splash/splash';

export function Root() {
  const [router] = useState(() => createHashRouter(createRoutes()));
  return (
    <QueryClientProvider client={queryClient}>
      <RouterProvider router={router} />
      <Splash />
    </QueryClientProvider>
  );
}
