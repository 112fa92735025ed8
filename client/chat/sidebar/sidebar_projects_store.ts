// Which projects the sidebar shows folded ("veyrak-sidebar-projects"); a project absent from `folded` is open.
import { create } from 'zustand';
import { persisted } from '../../core/persist/persisted_store';
import { attachFoldingStore, foldingResetCount, SIDEBAR_PROJECTS_KEY } from './folding_reset';

export interface SidebarProjectsState {
  folded: Record<string, true>;
  toggleProject(projectId: string): void;
  resetFolded(): void;
}

export function createSidebarProjectsStore() {
  const resetsAtCreation = foldingResetCount();
  const store = create<SidebarProjectsState>()(
    persisted<SidebarProjectsState, Pick<SidebarProjectsState, 'folded'>>(
      (set) => ({
        folded: {},
        toggleProject: (projectId) =>
          set(({ folded }) => {
            const next = { ...folded };
            if (next[projectId]) delete next[projectId];
            else next[projectId] = true;
            return { folded: next };
          }),
        resetFolded: () => set({ folded: {} }),
      }),
      {
        key: SIDEBAR_PROJECTS_KEY,
        pick: ({ folded }) => ({ folded }),
        // A change of user while the stored copy was being read: what was read belongs to the previous user.
        afterRead: () => {
          if (foldingResetCount() !== resetsAtCreation) store.getState().resetFolded();
        },
      },
    ),
  );
  attachFoldingStore(() => store.getState().resetFolded());
  return store;
}

export const sidebarProjectsStore = createSidebarProjectsStore();
