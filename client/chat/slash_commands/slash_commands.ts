// The slash menu's rules: the built-in commands and the user's shortcuts as menu entries, when a draft is a
// slash query, which entries match it, and where the menu opens.
import type { Shortcut } from './shortcut_service';

export type CommandKind = 'compact' | 'prompt' | 'custom';

export interface CommandEntry {
  id: string;
  token: string;
  name: string;
  description: string;
  kind: CommandKind;
  text?: string;
  send?: boolean;
  disabledHint?: string;
}

export const BUILT_IN_COMMANDS: readonly { token: string; kind: CommandKind }[] = [
  { token: 'summarize', kind: 'compact' },
  { token: 'compact', kind: 'compact' },
  { token: 'simplify', kind: 'prompt' },
  { token: 'translate', kind: 'prompt' },
  { token: 'table', kind: 'prompt' },
];

export const RESERVED_COMMANDS: ReadonlySet<string> = new Set(BUILT_IN_COMMANDS.map(({ token }) => token));

/** Why compaction cannot run now, as the hint's catalogue key; null when it can. */
export type CompactBlock = 'slash.hints.noConversation' | 'slash.hints.busy' | null;

type Translate = (key: string) => string;

/** The built-ins in their order, then the shortcuts in the server's order, less those named like a built-in. */
export function menuEntries(
  shortcuts: readonly Shortcut[],
  compactBlock: CompactBlock,
  t: Translate,
): CommandEntry[] {
  const builtIns = BUILT_IN_COMMANDS.map(({ token, kind }): CommandEntry => {
    const key = `slash.commands.${token}`;
    return {
      id: token,
      token,
      name: `/${token}`,
      description: t(`${key}.description`),
      kind,
      ...(kind === 'prompt' ? { text: t(`${key}.prompt`) } : {}),
      ...(kind === 'compact' && compactBlock ? { disabledHint: t(compactBlock) } : {}),
    };
  });
  const custom = shortcuts
    .filter((shortcut) => !RESERVED_COMMANDS.has(shortcut.command))
    .map((shortcut): CommandEntry => ({
      id: `custom:${shortcut.id}`,
      token: shortcut.command,
      name: `/${shortcut.command}`,
      description: shortcut.text.split('\n')[0] ?? '',
      kind: 'custom',
      text: shortcut.text,
      send: shortcut.mode === 'send',
    }));
  return [...builtIns, ...custom];
}

/** The query of a draft that begins with "/" and holds no white space after it, in lower case; else null. */
export function slashQuery(draft: string): string | null {
  if (!draft.startsWith('/')) return null;
  const rest = draft.slice(1);
  return /\s/.test(rest) ? null : rest.toLowerCase();
}

/** "compact" hides from the bare slash and from one letter, so "/c" does not offer it beside "/summarize". */
export function matchingEntries(entries: readonly CommandEntry[], query: string): CommandEntry[] {
  if (query === '') return entries.filter((entry) => entry.token !== 'compact');
  return entries.filter(
    (entry) => entry.token.startsWith(query) && (entry.token !== 'compact' || query.length >= 2),
  );
}

export const MENU_ROW_HEIGHT = 30;
export const MENU_PADDING = 14;
export const MENU_MAX_HEIGHT = 280;
export const MENU_MIN_SPACE_ABOVE = 64;

export function menuHeight(entryCount: number): number {
  return Math.min(entryCount * MENU_ROW_HEIGHT + MENU_PADDING, MENU_MAX_HEIGHT);
}

/** Above the composer when the room between its top and the window's top, less the menu, exceeds 64 px. */
export function menuSide(composerTop: number, entryCount: number): 'above' | 'below' {
  return composerTop - menuHeight(entryCount) > MENU_MIN_SPACE_ABOVE ? 'above' : 'below';
}
