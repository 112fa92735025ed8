// One conversation in the list: a link to it and its actions menu, or, while renaming, a text field in its place.
import { useTranslation } from 'react-i18next';
import { Link } from 'react-router';
import type { ConversationSummary } from '../conversations/records';
import { ConversationMenu } from './conversation_menu';
import { conversationPath } from './open_conversation';
import { RenameField } from './rename_field';
import { renamedTitle } from './rename_title';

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
      <ConversationMenu
        triggerClassName="sidebar-row__menu"
        copyId={conversation.id}
        onRename={onStartRename}
        onDelete={onDelete}
      />
    </li>
  );
}
