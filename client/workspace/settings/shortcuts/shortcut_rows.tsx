// The user's shortcuts, one row each: the command, the first line of what it stands for, and how it is used.
import { Pencil, Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import type { Shortcut } from '../../../chat/slash_commands';
import { Badge, Button } from '../../../core/kit';

/** The first line with anything on it, trimmed; a text may open with blank lines. */
export function firstFilledLine(text: string): string {
  return (
    text
      .split('\n')
      .map((line) => line.trim())
      .find((line) => line !== '') ?? ''
  );
}

interface ShortcutRowsProps {
  shortcuts: readonly Shortcut[];
  onEdit: (shortcut: Shortcut) => void;
  onDelete: (shortcut: Shortcut) => void;
}

export function ShortcutRows({ shortcuts, onEdit, onDelete }: ShortcutRowsProps) {
  const { t } = useTranslation('settings');
  return (
    <ul className="settings-shortcut-rows">
      {shortcuts.map((shortcut) => (
        <li key={shortcut.id} className="settings-shortcut-row">
          <div className="settings-shortcut-row__main">
            <span className="settings-shortcut-row__command text-ui">/{shortcut.command}</span>
            <span className="settings-shortcut-row__text text-meta">{firstFilledLine(shortcut.text)}</span>
          </div>
          <Badge tone={shortcut.mode === 'send' ? 'accent' : 'neutral'}>
            {t(`shortcuts.badge.${shortcut.mode}`)}
          </Badge>
          <div className="settings-shortcut-row__actions">
            {(
              [
                ['edit', <Pencil key="edit" size={14} />, onEdit],
                ['delete', <Trash2 key="delete" size={14} />, onDelete],
              ] as const
            ).map(([action, icon, run]) => (
              <Button
                key={action}
                size="sm"
                variant="ghost"
                leadingIcon={icon}
                aria-label={`${t(`shortcuts.actions.${action}`)} /${shortcut.command}`}
                onClick={() => run(shortcut)}
              >
                {t(`shortcuts.actions.${action}`)}
              </Button>
            ))}
          </div>
        </li>
      ))}
    </ul>
  );
}
