// The console's one route inside the signed-in frame; everything below "admin/" is the frame's to place.
import { lazyScreen, type FeatureRoutes } from '../core/routing/lazy_screen';

export const adminRoutes: FeatureRoutes = {
  frame: [
    {
      path: 'admin/*',
      lazy: lazyScreen(['admin'], () => import('./console_entry').then((entry) => entry.loadConsole())),
    },
  ],
};
