// What other features use of slash commands: the user's shortcuts, their name rules and their error text (the
// personal settings manage them).
export {
  commandProblem,
  refreshShortcuts,
  shortcutApi,
  shortcutErrorText,
  shortcutQueries,
  type CommandProblem,
  type Shortcut,
  type ShortcutFields,
  type ShortcutMode,
} from './shortcut_service';
