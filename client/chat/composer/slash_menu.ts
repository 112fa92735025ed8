// How a command menu plugs into the composer: it sees the text and the caret, and while it is shown it takes
// the arrow keys, Enter and Escape before the composer does.
import type { AriaAttributes, ReactNode } from 'react';

export type SlashMenuKey = 'ArrowDown' | 'ArrowUp' | 'Enter' | 'Escape';

export interface SlashMenuInput {
  text: string;
  caret: number;
  setText: (text: string) => void;
  focusField: () => void;
  /** Compaction is running (a command that starts it is then busy). */
  compacting: boolean;
  onCompact?: () => void;
  streaming: boolean;
  /** Sends a text at once under the composer's own conditions, with the attachments that are ready. */
  send: (text: string) => void;
}

export interface SlashMenuControl {
  shown: boolean;
  handleKey: (key: SlashMenuKey) => void;
  /** Drawn above the text field. */
  menu: ReactNode;
  /** Spread onto the text field, e.g. to tie it to the menu for screen readers. */
  fieldProps?: AriaAttributes;
}

/** A hook; the composer calls the same one for its whole life. */
export type SlashMenuHook = (input: SlashMenuInput) => SlashMenuControl;

export function useNoSlashMenu(): SlashMenuControl {
  return { shown: false, handleKey: () => undefined, menu: null };
}

/** Which key, if any, the shown menu takes: Enter only without Shift and outside text composition. */
export function slashMenuKey(key: string, shiftKey: boolean, composing: boolean): SlashMenuKey | undefined {
  if (key === 'ArrowDown' || key === 'ArrowUp' || key === 'Escape') return key;
  if (key === 'Enter' && !shiftKey && !composing) return 'Enter';
  return undefined;
}
