// The user's own message: the text as typed, its attachments (images as thumbnails, other files as chips),
// the actions, or the edit box in place of the bubble.
import { Paperclip, Pencil } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { isImageName } from '../conversations/image_files';
import type { AttachmentRef } from '../conversations/records';
import { AttachmentImage } from './attachment_image';
import { EditBox } from './edit_box';
import { MessageActions } from './message_actions';
import type { MessageRowProps } from './message_row_props';
import { useOpenDocument } from './use_open_document';
import { useRowActions } from './use_row_actions';

function Attachments({
  attachments,
  messageKey,
}: {
  attachments: readonly AttachmentRef[];
  messageKey: string;
}) {
  const { t } = useTranslation('chat');
  const open = useOpenDocument();
  const images = attachments.filter((attachment) => isImageName(attachment.filename));
  const others = attachments.filter((attachment) => !isImageName(attachment.filename));
  return (
    <>
      {images.length > 0 && (
        <div className="chat-message__images">
          {images.map((attachment) => (
            <AttachmentImage key={attachment.id} attachment={attachment} messageKey={messageKey} />
          ))}
        </div>
      )}
      {others.length > 0 && (
        <ul className="chat-message__files">
          {others.map((attachment) => (
            <li key={attachment.id} className="chat-chip">
              <button
                type="button"
                className="chat-chip__main"
                aria-label={t('link.open', { name: attachment.filename })}
                onClick={() => open({ source: 'attachments', id: attachment.id, title: attachment.filename })}
              >
                <Paperclip size={14} aria-hidden />
                <span className="chat-chip__label">{attachment.filename}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </>
  );
}

export function UserMessage({
  message,
  conversationId,
  streaming,
  editing,
  onStartEdit,
  onCancelEdit,
  onSubmitEdit,
}: MessageRowProps) {
  const { t } = useTranslation('chat');
  const { attach, onClick: toggleActions, shown: actionsShown } = useRowActions();
  const messageKey = message.client_key ?? message.id;
  if (editing && onCancelEdit && onSubmitEdit) {
    return (
      <article className="chat-message chat-message--user" aria-label={t('message.fromYou')}>
        <EditBox
          initial={message.content}
          onCancel={onCancelEdit}
          onSubmit={(text) => onSubmitEdit(message.id, text)}
        />
      </article>
    );
  }
  return (
    <article
      ref={attach}
      className="chat-message chat-message--user"
      aria-label={t('message.fromYou')}
      onClick={toggleActions}
    >
      {message.content && <div className="chat-message__bubble">{message.content}</div>}
      <Attachments attachments={message.attachments} messageKey={messageKey} />
      {!streaming && (
        <MessageActions
          text={message.content}
          conversationId={conversationId}
          messageId={message.id}
          shown={actionsShown}
          extra={
            onStartEdit && {
              label: t('message.editAndResend'),
              icon: <Pencil size={14} />,
              onClick: onStartEdit,
            }
          }
        />
      )}
    </article>
  );
}
