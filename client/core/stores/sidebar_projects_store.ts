// Which projects the sidebar shows folded ("veyrak-sidebar-projects"); a project absent from `folded` is open.
import { create } from 'zustand';
import { persisted } from '../persist/persisted_store';

export interface SidebarProjectsState {
  folded: Record<string, true>;
  toggleFolded(projectId: string): void;
  resetFolded(): void;
}

export function createSidebarProjectsStore() {
  return create<SidebarProjectsState>()(
    persisted<SidebarProjectsState, Pick<SidebarProjectsState, 'folded'>>(
      (set) => ({
        folded: {},
        toggleFolded: (projectId) =>
          set(({ folded }) => {
            const next = { ...folded };
            if (next[projectId]) delete next[projectId];
            else next[projectId] = true;
            return { folded: next };
          }),
        resetFolded: () => set({ folded: {} }),
      }),
      { key: 'veyrak-sidebar-projects', pick: ({ folded }) => ({ folded }) },
    ),
  );
}

export const sidebarProjectsStore = createSidebarProjectsStore();
