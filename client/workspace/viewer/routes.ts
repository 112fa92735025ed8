// The viewer's page, behind the signed-in guard but outside the signed-in frame. The chat's texts come along
// for the Markdown view.
import { lazyComponent, lazyScreen, type FeatureRoutes } from '../../core/routing/lazy_screen';

const NAMESPACES = ['viewer', 'chat'] as const;

export const viewerRoutes: FeatureRoutes = {
  signedIn: [{ path: '/viewer/:source/:id', lazy: lazyScreen(NAMESPACES, () => import('./viewer_page')) }],
};

/** The browser's document overlay, mounted once beside the routed screens when first needed. */
export const DocumentOverlay = lazyComponent(NAMESPACES, () => import('./document_overlay'));
