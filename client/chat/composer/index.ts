// The composer and the drop handling its owners use (the chat view, and the project page later).
export { Composer, type ComposerProps, type FileSlot } from './composer';
export { DropOverlay } from './drop_overlay';
export { useFileDrop, type FileDrop } from './use_file_drop';
export type { SlashMenuControl, SlashMenuHook, SlashMenuInput, SlashMenuKey } from './slash_menu';
