// The image shown in the lightbox, if any. One for the whole client, so any row can open it and the reset at
// sign-in and sign-out can close it.
import { create } from 'zustand';
import type { DocumentReference } from '../../core/documents/document_reference';

export interface LightboxItem extends DocumentReference {
  filename: string;
  /** Unique to the message and attachment the image was opened from. */
  animationKey: string;
}

interface LightboxState {
  item: LightboxItem | null;
  open(item: LightboxItem): void;
  close(): void;
}

export const lightboxStore = create<LightboxState>()((set) => ({
  item: null,
  open: (item) => set({ item }),
  close: () => set({ item: null }),
}));
