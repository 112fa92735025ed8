// Whether the phone layout's sidebar drawer is open; never kept between runs. Shared, because the screens of
// every feature open it from their headers.
import { create } from 'zustand';

export interface DrawerState {
  drawerOpen: boolean;
  openDrawer(): void;
  closeDrawer(): void;
  toggleDrawer(): void;
}

export const drawerStore = create<DrawerState>()((set) => ({
  drawerOpen: false,
  openDrawer: () => set({ drawerOpen: true }),
  closeDrawer: () => set({ drawerOpen: false }),
  toggleDrawer: () => set(({ drawerOpen }) => ({ drawerOpen: !drawerOpen })),
}));
