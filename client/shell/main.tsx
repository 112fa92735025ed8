// The page's entry: runs the start-up steps in their order.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { initCatalogues } from '../core/i18n/i18n';
import { isDesktopHost } from '../core/host/bridge';
import { sessionStore } from '../core/session/session_store';
import { uiStore } from '../core/stores/ui_store';
import { registerSessionReset } from '../chat/session/chat_reset';
import 'virtual:self-hosted-fonts.css';
import './theme/tokens.css';
import './theme/base.css';
import { Root } from './root';
import { warmGuestScreens } from './routes/route_table';
import { installDropGuards } from './drop_guards';
import { findRootElement, runStartup } from './startup';

runStartup({
  initCatalogues: () => void initCatalogues(),
  // The persisted stores are created when their modules load and begin reading at once; naming them here
  // keeps that step visible in the start-up order.
  createStores: () => {
    void [sessionStore, uiStore];
    registerSessionReset();
  },
  // The desktop host reads the saved session over its bridge before a screen is chosen; fetching the signed-out
  // screens meanwhile takes their round trip off the first start. A browser reads its session at once.
  warmFirstScreens: () => {
    if (isDesktopHost()) warmGuestScreens();
  },
  installDropGuards: () => void installDropGuards(),
  findRoot: () => findRootElement(),
  renderRoot: (root) =>
    createRoot(root).render(
      <StrictMode>
        <Root />
      </StrictMode>,
    ),
  // Only the desktop host asks for a measurement, so a browser never loads the probe.
  startDiagnostics: () => {
    if (isDesktopHost()) void import('../diag').then((diag) => diag.startDiagnostics());
  },
});
