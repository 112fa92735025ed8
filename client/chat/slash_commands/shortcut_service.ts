// The user's shortcuts on the server, the rules for their names, and the text shown when a request fails.
import { queryOptions, type QueryClient } from '@tanstack/react-query';
import { api } from '../../core/api/api_client';
import { ApiError, errorText } from '../../core/api/errors';
import { RESERVED_COMMANDS } from './slash_commands';

export type ShortcutMode = 'insert' | 'send';

export interface Shortcut {
  id: string;
  command: string;
  text: string;
  mode: ShortcutMode;
}

export type ShortcutFields = Pick<Shortcut, 'command' | 'text' | 'mode'>;

const MINUTE = 60_000;
/** How long the composer's copy of the list stays fresh; the settings section always reads afresh. */
export const COMPOSER_SHORTCUTS_FRESH_MS = 5 * MINUTE;

export const shortcutKeys = {
  all: () => ['me', 'shortcuts'] as const,
};

const shortcutPath = (id: string) => `/me/shortcuts/${encodeURIComponent(id)}`;

/** Trimmed, without leading slashes, in lower case. */
export function normaliseCommand(command: string): string {
  return command.trim().replace(/^\/+/, '').toLowerCase();
}

export const shortcutApi = {
  /** A server without shortcuts (404) simply has none. */
  list: async (): Promise<Shortcut[]> => {
    try {
      const answer = await api.get<{ items?: Shortcut[] } | null>('/me/shortcuts');
      return Array.isArray(answer?.items) ? answer.items : [];
    } catch (error) {
      if (error instanceof ApiError && error.status === 404) return [];
      throw error;
    }
  },
  create: (fields: ShortcutFields) =>
    api.post<Shortcut>('/me/shortcuts', { ...fields, command: normaliseCommand(fields.command) }),
  update: (id: string, changes: Partial<ShortcutFields>) =>
    api.patch<Shortcut>(
      shortcutPath(id),
      changes.command === undefined ? changes : { ...changes, command: normaliseCommand(changes.command) },
    ),
  remove: (id: string) => api.delete(shortcutPath(id)),
};

export const shortcutQueries = {
  forComposer: () =>
    queryOptions({
      queryKey: shortcutKeys.all(),
      queryFn: shortcutApi.list,
      staleTime: COMPOSER_SHORTCUTS_FRESH_MS,
    }),
  forSettings: () => queryOptions({ queryKey: shortcutKeys.all(), queryFn: shortcutApi.list, staleTime: 0 }),
};

export function refreshShortcuts(client: QueryClient): Promise<void> {
  return client.invalidateQueries({ queryKey: shortcutKeys.all() });
}

export type CommandProblem = 'required' | 'pattern' | 'reserved' | 'duplicate';

/** The first rule a typed name breaks, checked against the list less the shortcut being edited. */
export function commandProblem(
  typed: string,
  shortcuts: readonly Shortcut[],
  editingId?: string,
): CommandProblem | null {
  const command = normaliseCommand(typed);
  if (command === '') return 'required';
  if (!/^[a-z0-9-]+$/.test(command)) return 'pattern';
  if (RESERVED_COMMANDS.has(command)) return 'reserved';
  if (shortcuts.some((shortcut) => shortcut.id !== editingId && shortcut.command === command))
    return 'duplicate';
  return null;
}

/** The server's first validation message without its "Value error," prefix; otherwise the usual error text. */
export function shortcutErrorText(error: unknown): string {
  if (error instanceof ApiError) {
    const detail = (error.body as { detail?: unknown } | null | undefined)?.detail;
    const first: unknown = Array.isArray(detail) ? detail[0] : undefined;
    const message =
      typeof first === 'object' && first !== null ? (first as { msg?: unknown }).msg : undefined;
    if (typeof message === 'string' && message !== '') return message.replace(/^value error,\s*/i, '');
  }
  return errorText(error);
}
