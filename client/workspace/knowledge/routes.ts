// The knowledge pages inside the signed-in frame; the viewer's texts come along for the document actions.
import { lazyScreen, type FeatureRoutes } from '../../core/routing/lazy_screen';

const NAMESPACES = ['knowledge', 'viewer'] as const;

export const knowledgeRoutes: FeatureRoutes = {
  frame: [
    { path: 'knowledge', lazy: lazyScreen(NAMESPACES, () => import('./knowledge_page')) },
    { path: 'knowledge/:id', lazy: lazyScreen(NAMESPACES, () => import('./collection_page')) },
  ],
};
