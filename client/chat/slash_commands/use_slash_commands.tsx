// The slash menu as the composer uses it: it reads the draft, decides whether the menu shows, takes the
// arrow keys, Enter and Escape while it does, and carries out the chosen command.
import { useQuery } from '@tanstack/react-query';
import { lazy, Suspense, useId, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { shortcutQueries } from './shortcut_service';
import {
  matchingEntries,
  menuEntries,
  optionId,
  slashQuery,
  type CommandEntry,
  type CompactBlock,
} from './slash_commands';

// The list itself loads the first time it shows.
const SlashMenu = lazy(() => import('./slash_menu').then((module) => ({ default: module.SlashMenu })));

export type SlashKey = 'ArrowDown' | 'ArrowUp' | 'Enter' | 'Escape';

export interface SlashCommandsInput {
  text: string;
  setText: (text: string) => void;
  focusField: () => void;
  compacting: boolean;
  /** Absent when there is nothing to compact (no conversation is open). */
  onCompact?: () => void;
  /** An answer is being written in this conversation. */
  streaming?: boolean;
  /** The composer's own send, with its conditions (nothing goes while an upload runs). */
  send?: (text: string) => void;
}

/** Ties the text field to the menu for assistive technology: the field keeps the focus while a row is active. */
export interface SlashFieldProps {
  'aria-autocomplete': 'list';
  'aria-controls': string | undefined;
  'aria-activedescendant': string | undefined;
}

export interface SlashCommandsControl {
  shown: boolean;
  handleKey: (key: SlashKey) => void;
  menu: React.ReactNode;
  /** Spread onto the text field. */
  fieldProps: SlashFieldProps;
}

function compactBlock(input: SlashCommandsInput): CompactBlock {
  if (!input.onCompact) return 'slash.hints.noConversation';
  if (input.streaming || input.compacting) return 'slash.hints.busy';
  return null;
}

export function useSlashCommands(input: SlashCommandsInput): SlashCommandsControl {
  const { t } = useTranslation('chat');
  const listId = useId();
  // Any failure, a missing service included, leaves the built-ins alone in the menu.
  const shortcuts = useQuery(shortcutQueries.forComposer());
  const block = compactBlock(input);
  const entries = useMemo(
    () => menuEntries(shortcuts.data ?? [], block, (key) => t(key)),
    [shortcuts.data, block, t],
  );
  const query = slashQuery(input.text);
  const matches = query === null ? [] : matchingEntries(entries, query);

  // Escape hides the menu until the draft stops being a slash query; the active row starts over whenever
  // the query changes.
  const [dismissed, setDismissed] = useState(false);
  if (dismissed && query === null) setDismissed(false);
  const [active, setActive] = useState({ query, index: 0 });
  const activeIndex = active.query === query ? Math.min(active.index, Math.max(matches.length - 1, 0)) : 0;

  const shown = query !== null && !dismissed && matches.length > 0;

  const select = (entry: CommandEntry | undefined) => {
    if (!entry || entry.disabledHint) return;
    setActive({ query, index: 0 });
    if (entry.kind === 'compact') {
      input.setText('');
      input.onCompact?.();
      input.focusField();
    } else if (entry.send) {
      input.send?.(entry.text ?? '');
      input.focusField();
    } else {
      input.setText(entry.text ?? '');
      input.focusField();
    }
  };

  const handleKey = (key: SlashKey) => {
    const count = matches.length;
    if (key === 'Escape') setDismissed(true);
    else if (key === 'Enter') select(matches[activeIndex]);
    else if (count > 0) {
      const step = key === 'ArrowDown' ? 1 : -1;
      setActive({ query, index: (activeIndex + step + count) % count });
    }
  };

  return {
    shown,
    handleKey,
    fieldProps: {
      'aria-autocomplete': 'list',
      'aria-controls': shown ? listId : undefined,
      'aria-activedescendant': shown ? optionId(listId, activeIndex) : undefined,
    },
    menu: shown ? (
      <Suspense fallback={null}>
        <SlashMenu
          id={listId}
          entries={matches}
          activeIndex={activeIndex}
          onHover={(index) => setActive({ query, index })}
          onSelect={(index) => select(matches[index])}
        />
      </Suspense>
    ) : null,
  };
}
