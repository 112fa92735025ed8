// The project pages inside the signed-in frame; the chat's texts come along for the project composer and the
// sidebar's for the recent conversations' row actions.
import { lazyScreen, type FeatureRoutes } from '../../core/routing/lazy_screen';

const NAMESPACES = ['projects', 'chat', 'sidebar'] as const;
const screens = () => import('./screens_loader').then((loader) => loader.loadScreens());

export const projectsRoutes: FeatureRoutes = {
  frame: [
    {
      path: 'projects',
      lazy: lazyScreen(NAMESPACES, () => screens().then((s) => ({ default: s.ProjectsPage }))),
    },
    {
      path: 'projects/:id',
      lazy: lazyScreen(NAMESPACES, () => screens().then((s) => ({ default: s.ProjectPage }))),
    },
  ],
};
