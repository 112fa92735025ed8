// Forgetting which projects the sidebar folded, at every change of user. The sidebar loads lazily, so the reset
// may run before its store exists: the stored copy is removed here whatever has loaded, and a store that is
// still reading its copy learns from the count that a reset came in between.
import { persistentStorage } from '../../core/persist/persistent_storage';

export const SIDEBAR_PROJECTS_KEY = 'veyrak-sidebar-projects';

let resetCount = 0;
let loadedStoreReset: (() => void) | null = null;

export function forgetProjectFolding(): void {
  resetCount += 1;
  void persistentStorage.removeItem(SIDEBAR_PROJECTS_KEY);
  loadedStoreReset?.();
}

export function foldingResetCount(): number {
  return resetCount;
}

/** Called once by the store when it is created, so later resets reach its state in memory too. */
export function attachFoldingStore(reset: () => void): void {
  loadedStoreReset = reset;
}
