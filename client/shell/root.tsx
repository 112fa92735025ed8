// The root of the interface: the hash router with the route table, the toast area and the splash.
import { useState } from 'react';
import { createHashRouter, RouterProvider } from 'react-router';
import { createRoutes } from './routes/route_table';
import { Splash } from './splash/splash';
import { useReducedMotionClass } from './theme/reduced_motion_class';
import { ToastArea } from './toast_area';

export function Root() {
  const [router] = useState(() => createHashRouter(createRoutes()));
  useReducedMotionClass();
  return (
    <>
      <RouterProvider router={router} />
      <ToastArea />
      <Splash />
    </>
  );
}
