// The skill library's routes inside the signed-in frame. The built-in skill translations and the chat's tool
// labels and Markdown texts arrive with the screens.
import { lazyScreen, type FeatureRoutes } from '../../core/routing/lazy_screen';

const NAMESPACES = ['skills', 'skills-builtin', 'chat'] as const;

export const skillsRoutes: FeatureRoutes = {
  frame: [
    { path: 'skills', lazy: lazyScreen(NAMESPACES, () => import('./skills_page')) },
    { path: 'skills/:id', lazy: lazyScreen(NAMESPACES, () => import('./skill_page')) },
  ],
};
