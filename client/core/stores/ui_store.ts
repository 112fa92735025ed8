// Interface choices kept between runs ("veyrak-ui"); whether the settings dialog is open is not kept.
import { create } from 'zustand';
import { persisted } from '../persist/persisted_store';

export interface UiState {
  sidebarCollapsed: boolean;
  lastModel: string | null;
  lastSkillId: string | null;
  settingsOpen: boolean;
  setSidebarCollapsed(collapsed: boolean): void;
  setLastModel(model: string | null): void;
  setLastSkillId(skillId: string | null): void;
  setSettingsOpen(open: boolean): void;
}

type StoredUi = Pick<UiState, 'sidebarCollapsed' | 'lastModel' | 'lastSkillId'>;

export function createUiStore() {
  return create<UiState>()(
    persisted<UiState, StoredUi>(
      (set) => ({
        sidebarCollapsed: false,
        lastModel: null,
        lastSkillId: null,
        settingsOpen: false,
        setSidebarCollapsed: (sidebarCollapsed) => set({ sidebarCollapsed }),
        setLastModel: (lastModel) => set({ lastModel }),
        setLastSkillId: (lastSkillId) => set({ lastSkillId }),
        setSettingsOpen: (settingsOpen) => set({ settingsOpen }),
      }),
      {
        key: 'veyrak-ui',
        pick: ({ sidebarCollapsed, lastModel, lastSkillId }) => ({
          sidebarCollapsed,
          lastModel,
          lastSkillId,
        }),
      },
    ),
  );
}

export const uiStore = createUiStore();
