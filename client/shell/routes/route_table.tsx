// The route table, shared by the hash router of the page and the memory routers of the tests.
//
// Every feature folder owns its routes: it exports one `FeatureRoutes` record from its `routes.ts`, whose route
// objects load their screens lazily (`lazyScreen`, with the catalogue namespaces they need), and the table places
// each group behind its guard. So the boot code holds only the shell, core and these small route records.
import { Navigate, Outlet, type RouteObject } from 'react-router';
import { lazyScreen, namespacesOnly, type FeatureRoutes } from '../../core/routing/lazy_screen';
import { adminRoutes } from '../../admin/routes';
import { authRoutes } from '../../auth/routes';
import { chatRoutes } from '../../chat/routes';
import { guideRoutes } from '../../workspace/guide/routes';
import { knowledgeRoutes } from '../../workspace/knowledge/routes';
import { projectsRoutes } from '../../workspace/projects/routes';
import { skillsRoutes } from '../../workspace/skills/routes';
import { viewerRoutes } from '../../workspace/viewer/routes';
import { SignedInFrame } from '../frame/signed_in_frame';
import { RootLayout } from '../layout/root_layout';
import { FullScreenSpinner } from '../screens/full_screen_spinner';
import { NotFound } from '../screens/not_found';
import { RouteError } from '../screens/route_error';
import { GuestGuard, SignedInGuard } from './guards';
import { OpenSettings } from './open_settings';

/** Add a feature here once its folder exports its routes (chat, workspace areas, admin). */
const FEATURES: readonly FeatureRoutes[] = [
  authRoutes,
  chatRoutes,
  knowledgeRoutes,
  projectsRoutes,
  skillsRoutes,
  viewerRoutes,
  adminRoutes,
  guideRoutes,
];

function placed(group: keyof FeatureRoutes): RouteObject[] {
  return FEATURES.flatMap((feature) => feature[group] ?? []);
}

/** Starts fetching the signed-out screens and their texts; the router later finds them already loaded. */
export function warmGuestScreens(): void {
  for (const route of placed('guest')) if (typeof route.lazy === 'function') void route.lazy();
}

/** A render error or a failed load below this point shows the error screen in its place, nothing above it. */
function errorBoundary(children: RouteObject[]): RouteObject {
  return { errorElement: <RouteError />, children };
}

const frameRoutes: RouteObject[] = [
  { index: true, element: <Navigate to="/chat" replace /> },
  ...placed('frame'),
  { path: 'settings', element: <OpenSettings /> },
  { path: '*', element: <NotFound /> },
];

export function createRoutes(): RouteObject[] {
  return [
    {
      element: <RootLayout />,
      errorElement: <RouteError />,
      HydrateFallback: FullScreenSpinner,
      children: [
        errorBoundary([
          {
            element: (
              <GuestGuard>
                <Outlet />
              </GuestGuard>
            ),
            children: placed('guest'),
          },
          {
            path: '/dev/ui',
            lazy: lazyScreen(['sidebar'], () => import('../design_page/design_page')),
          },
          {
            element: (
              <SignedInGuard>
                <Outlet />
              </SignedInGuard>
            ),
            children: [
              ...placed('signedIn'),
              {
                // Every other address sits behind the signed-in guard, the unknown ones included.
                path: '/',
                element: <SignedInFrame />,
                lazy: namespacesOnly(['sidebar']),
                children: [errorBoundary(frameRoutes)],
              },
            ],
          },
        ]),
      ],
    },
  ];
}
