// The routes of connecting and signing in. Each screen is its own lazily loaded module; the `auth` catalogue
// arrives with it, before the screen is drawn.
import { lazyScreen, type FeatureRoutes } from '../core/routing/lazy_screen';

export const authRoutes: FeatureRoutes = {
  guest: [
    { path: '/connect', lazy: lazyScreen(['auth'], () => import('./connect/connect_screen')) },
    { path: '/login', lazy: lazyScreen(['auth'], () => import('./sign_in/sign_in_screen')) },
  ],
  signedIn: [
    {
      path: '/change-password',
      lazy: lazyScreen(['auth'], () => import('./password_change/password_change_screen')),
    },
  ],
};
