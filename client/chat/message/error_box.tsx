// An answer that failed: the error text and, inside a conversation, the short reference that copies the full
// one for a support request.
import { useTranslation } from 'react-i18next';
import { useCopyFeedback } from '../copy_feedback';
import { messageReference } from './copy_button';

export function ErrorBox({
  error,
  conversationId,
  messageId,
}: {
  error: string;
  conversationId: string | undefined;
  messageId: string;
}) {
  const { t } = useTranslation('chat');
  const feedback = useCopyFeedback();
  return (
    <div className="chat-error" role="status">
      <p className="chat-error__text">{error}</p>
      {conversationId && (
        <button
          type="button"
          className="chat-error__reference"
          title={t('message.copyReference')}
          onClick={() => void feedback.copy(messageReference(conversationId, messageId))}
        >
          {feedback.copied
            ? t('message.copied')
            : t('message.errorReference', {
                conversation: conversationId.slice(0, 8),
                message: messageId.slice(0, 8),
              })}
        </button>
      )}
    </div>
  );
}
