// One conversation in the list: a link to it and its actions menu, or, while renaming, a text field in its place.
import { MoreHorizontal } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Link } from 'react-router';
import { toast } from '../../core/toast/toast';
import { copyText } from '../../core/copy_text';
import { Dropdown } from '../../core/kit';
import type { ConversationSummary } from '../conversations/records';
import { conversationPath } from './open_conversation';
import { RenameField } from './rename_field';
import { renamedTitle } from './rename_title';

const ACTIONS_MENU_WIDTH = 200;

interface ConversationRowProps {
  conversation: ConversationSummary;
  active: boolean;
  renaming: boolean;
  indented?: boolean;
  onStartRename: () => void;
  onEndRename: () => void;
  onRename: (title: string) => void;
  onDelete: () => void;
}

export function ConversationRow({
  conversation,
  active,
  renaming,
  indented = false,
  onStartRename,
  onEndRename,
  onRename,
  onDelete,
}: ConversationRowProps) {
  const { t } = useTranslation('sidebar');
  const title = conversation.title || t('conversation.untitled');
  const className = `sidebar-row${indented ? ' sidebar-row--indented' : ''}`;

  if (renaming)
    return (
      <li className={className}>
        <RenameField
          current={conversation.title}
          label={t('conversation.titleLabel')}
          onDone={(typed) => {
            onEndRename();
            const next = typed === null ? null : renamedTitle(typed, conversation.title);
            if (next !== null) onRename(next);
          }}
        />
      </li>
    );

  return (
    <li className={className} data-active={active ? '' : undefined}>
      <Link
        to={conversationPath(conversation.id)}
        className="sidebar-row__link"
        aria-current={active ? 'page' : undefined}
        title={title}
      >
        <span className="sidebar-row__title">{title}</span>
      </Link>
      <Dropdown
        align="end"
        width={ACTIONS_MENU_WIDTH}
        trigger={(props) => (
          <button
            type="button"
            {...props}
            className="sidebar-row__menu"
            aria-label={t('conversation.actions')}
          >
            <MoreHorizontal size={16} aria-hidden />
          </button>
        )}
        items={[
          { id: 'rename', label: t('conversation.rename'), onSelect: onStartRename },
          {
            id: 'copy',
            label: t('conversation.copyId'),
            onSelect: () => {
              void copyText(conversation.id).then(
                (copied) => copied && toast.success(t('conversation.copied')),
              );
            },
          },
          {
            id: 'delete',
            label: t('conversation.delete'),
            danger: true,
            separator: true,
            onSelect: onDelete,
          },
        ]}
      />
    </li>
  );
}
