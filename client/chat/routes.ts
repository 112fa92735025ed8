// The chat's routes: one screen for a new conversation and for an open one, loaded with its catalogues; and the
// sidebar the signed-in frame places beside every screen, loaded the same way.
import { lazyComponent, lazyScreen, type FeatureRoutes } from '../core/routing/lazy_screen';

const chatScreen = lazyScreen(['chat', 'sidebar', 'skills-builtin'], () => import('./view/chat_view'));

export const chatRoutes: FeatureRoutes = {
  frame: [
    { path: 'chat', lazy: chatScreen },
    { path: 'chat/:id', lazy: chatScreen },
  ],
};

/** The sidebar column, or the phone layout's drawer; render it inside Suspense. */
export const ChatSidebar = lazyComponent(['sidebar'], () => import('./sidebar/sidebar_layer'));
