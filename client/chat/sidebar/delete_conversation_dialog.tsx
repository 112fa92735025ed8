// Asks before a conversation and its messages are removed for good.
import { useTranslation } from 'react-i18next';
import { Button } from '../../core/kit';
import { Dialog } from '../../core/kit/dialog/dialog';
import type { ConversationSummary } from '../conversations/records';

interface DeleteConversationDialogProps {
  /** The conversation to delete; the dialog shows while one is given. */
  conversation: ConversationSummary | null;
  onClose: () => void;
  onConfirm: (conversation: ConversationSummary) => void;
}

export default function DeleteConversationDialog({
  conversation,
  onClose,
  onConfirm,
}: DeleteConversationDialogProps) {
  const { t } = useTranslation(['sidebar', 'common']);
  const title = conversation?.title || t('conversation.untitled');
  return (
    <Dialog
      open={conversation !== null}
      onClose={onClose}
      size="sm"
      title={t('conversation.deleteTitle')}
      description={t('conversation.deleteDescription', { title })}
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            {t('common:action.cancel')}
          </Button>
          <Button
            variant="danger"
            onClick={() => {
              if (!conversation) return;
              onClose();
              onConfirm(conversation);
            }}
          >
            {t('conversation.delete')}
          </Button>
        </>
      }
    />
  );
}
