// The composer and the drop handling its owners use (the chat view, and the project page later). The drop
// overlay is imported from its own file, lazily, as it shows only while files are dragged.
export { Composer, type ComposerProps, type FileSlot, type ReturnSlot } from './composer';
export type { SentAttachment } from './attachment_entry';
export { useFileDrop, type FileDrop } from './use_file_drop';
export type { SlashMenuControl, SlashMenuHook, SlashMenuInput, SlashMenuKey } from './slash_menu';
