// The document shown over the current screen in a browser, where documents cannot get windows of their own.
import { create } from 'zustand';
import type { DocumentReference } from './document_reference';

interface DocumentOverlayState {
  ref: DocumentReference | null;
  open(ref: DocumentReference): void;
  close(): void;
}

export const documentOverlayStore = create<DocumentOverlayState>()((set) => ({
  ref: null,
  open: (ref) => set({ ref }),
  close: () => set({ ref: null }),
}));
