// The route table, shared by the hash router of the page and the memory routers of the tests. Screens whose
// features are still to come show a stand-in that names them.
import { lazy, Suspense } from 'react';
import { Navigate, type RouteObject } from 'react-router';
import { SignedInFrame } from '../frame/signed_in_frame';
import { ComingScreen } from '../screens/coming_screen';
import { FullScreenSpinner } from '../screens/full_screen_spinner';
import { NotFound } from '../screens/not_found';
import { GuestGuard, SignedInGuard } from './guards';
import { OpenSettings } from './open_settings';

const DesignPage = lazy(() =>
  import('../design_page/design_page').then((module) => ({ default: module.DesignPage })),
);

const SkillsPage = lazy(() => import('../../workspace/skills/skills_page'));
const SkillPage = lazy(() => import('../../workspace/skills/skill_page'));

/** Routes inside the signed-in frame, each with the catalogue key naming its screen. */
const FEATURE_SCREENS: readonly [path: string, titleKey: string][] = [
  ['chat', 'sidebar:newChat'],
  ['chat/:id', 'sidebar:newChat'],
  ['knowledge', 'sidebar:nav.knowledge'],
  ['knowledge/:id', 'sidebar:nav.knowledge'],
  ['projects', 'sidebar:nav.projects'],
  ['projects/:id', 'sidebar:nav.projects'],
  ['guide', 'common:nav.guide'],
  ['admin/*', 'sidebar:nav.admin'],
];

export function createRoutes(): RouteObject[] {
  return [
    {
      path: '/connect',
      element: (
        <GuestGuard>
          <ComingScreen titleKey="common:brand" />
        </GuestGuard>
      ),
    },
    {
      path: '/login',
      element: (
        <GuestGuard>
          <ComingScreen titleKey="common:brand" />
        </GuestGuard>
      ),
    },
    {
      path: '/change-password',
      element: (
        <SignedInGuard>
          <ComingScreen titleKey="sidebar:account.changePassword" />
        </SignedInGuard>
      ),
    },
    {
      path: '/dev/ui',
      element: (
        <Suspense fallback={<FullScreenSpinner />}>
          <DesignPage />
        </Suspense>
      ),
    },
    {
      path: '/viewer/:source/:id',
      element: (
        <SignedInGuard>
          <ComingScreen titleKey="common:state.unavailable" />
        </SignedInGuard>
      ),
    },
    {
      // Every other address sits behind the signed-in guard, the unknown ones included.
      path: '/',
      element: (
        <SignedInGuard>
          <SignedInFrame />
        </SignedInGuard>
      ),
      children: [
        { index: true, element: <Navigate to="/chat" replace /> },
        ...FEATURE_SCREENS.map(([path, titleKey]) => ({
          path,
          element: <ComingScreen titleKey={titleKey} />,
        })),
        {
          path: 'skills',
          element: (
            <Suspense fallback={<FullScreenSpinner />}>
              <SkillsPage />
            </Suspense>
          ),
        },
        {
          path: 'skills/:id',
          element: (
            <Suspense fallback={<FullScreenSpinner />}>
              <SkillPage />
            </Suspense>
          ),
        },
        { path: 'settings', element: <OpenSettings /> },
        { path: '*', element: <NotFound /> },
      ],
    },
  ];
}
