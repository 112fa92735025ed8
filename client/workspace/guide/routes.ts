// The guide's route inside the signed-in frame, loaded with its texts.
import { lazyScreen, type FeatureRoutes } from '../../core/routing/lazy_screen';

export const guideRoutes: FeatureRoutes = {
  frame: [{ path: 'guide', lazy: lazyScreen(['guide'], () => import('./guide_page')) }],
};
