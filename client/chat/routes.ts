// The chat's routes: one screen for a new conversation and for an open one, loaded with its catalogues.
import { lazyScreen, type FeatureRoutes } from '../core/routing/lazy_screen';

const chatScreen = lazyScreen(['chat', 'sidebar', 'skills-builtin'], () => import('./view/chat_view'));

export const chatRoutes: FeatureRoutes = {
  frame: [
    { path: 'chat', lazy: chatScreen },
    { path: 'chat/:id', lazy: chatScreen },
  ],
};
