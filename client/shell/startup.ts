// Start-up of the page, in a fixed order. Each step is a named slot that its own module fills, so the order
// lives in one place and every step can be tested alone.

export interface StartupSteps {
  /** 1. Message catalogues, synchronously, before anything is drawn. */
  initCatalogues(): void;
  /** 2. Client stores; persisted ones begin reading their saved state at once. */
  createStores(): void;
  /** 3. The code of the screens that may come first, fetched while the saved session is still being read. */
  warmFirstScreens(): void;
  /** 4. Window-level guards so a file dropped outside a drop area never navigates the page. */
  installDropGuards(): void;
  /** 5. The element the interface renders into. */
  findRoot(): HTMLElement;
  /** 6. Query cache, hash router, toast area and splash. */
  renderRoot(root: HTMLElement): void;
  /** 7. The diagnostics probe; idle unless the host reports a mode. */
  startDiagnostics(): void;
}

export const ROOT_MISSING_TEXT = 'Root element #root is missing from index.html';

export function findRootElement(doc: Document = document): HTMLElement {
  const root = doc.getElementById('root');
  if (!root) throw new Error(ROOT_MISSING_TEXT);
  return root;
}

// Marks on the page's performance timeline, read by the desktop host's start-up profile.
function mark(step: string): void {
  performance.mark(`startup:${step}`);
}

export function runStartup(steps: StartupSteps): void {
  mark('boot code evaluated');
  steps.initCatalogues();
  steps.createStores();
  steps.warmFirstScreens();
  steps.installDropGuards();
  mark('catalogues and stores ready');
  const root = steps.findRoot();
  steps.renderRoot(root);
  mark('root render queued');
  requestAnimationFrame(() => mark('first animation frame after the root render'));
  steps.startDiagnostics();
}
