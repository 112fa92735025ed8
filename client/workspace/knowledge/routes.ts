// The knowledge pages inside the signed-in frame; the viewer's texts come along for the document actions.
import { lazyScreen, type FeatureRoutes } from '../../core/routing/lazy_screen';

const NAMESPACES = ['knowledge', 'viewer'] as const;
const screens = () => import('./screens_loader').then((loader) => loader.loadScreens());

export const knowledgeRoutes: FeatureRoutes = {
  frame: [
    {
      path: 'knowledge',
      lazy: lazyScreen(NAMESPACES, () => screens().then((s) => ({ default: s.KnowledgePage }))),
    },
    {
      path: 'knowledge/:id',
      lazy: lazyScreen(NAMESPACES, () => screens().then((s) => ({ default: s.CollectionPage }))),
    },
  ],
};
