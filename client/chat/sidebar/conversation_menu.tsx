// The actions of one conversation row, in the sidebar and in a project's recents: rename, copy the id where the
// row offers it, and delete.
import { MoreHorizontal } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { copyText } from '../../core/copy_text';
import { Dropdown, type DropdownItem } from '../../core/kit';
import { toast } from '../../core/toast/toast';

const ACTIONS_MENU_WIDTH = 200;

interface ConversationMenuProps {
  triggerClassName: string;
  /** The conversation's id, when the menu offers to copy it. */
  copyId?: string;
  onRename: () => void;
  onDelete: () => void;
}

export function ConversationMenu({ triggerClassName, copyId, onRename, onDelete }: ConversationMenuProps) {
  const { t } = useTranslation('sidebar');
  const items: DropdownItem[] = [{ id: 'rename', label: t('conversation.rename'), onSelect: onRename }];
  if (copyId !== undefined)
    items.push({
      id: 'copy',
      label: t('conversation.copyId'),
      onSelect: () => {
        void copyText(copyId).then((copied) => copied && toast.success(t('conversation.copied')));
      },
    });
  items.push({
    id: 'delete',
    label: t('conversation.delete'),
    danger: true,
    separator: true,
    onSelect: onDelete,
  });
  return (
    <Dropdown
      align="end"
      width={ACTIONS_MENU_WIDTH}
      trigger={(props) => (
        <button type="button" {...props} className={triggerClassName} aria-label={t('conversation.actions')}>
          <MoreHorizontal size={16} aria-hidden />
        </button>
      )}
      items={items}
    />
  );
}
