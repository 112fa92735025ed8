// The actions under a message (copy, copy reference, and edit or regenerate), and beside them, on wider
// screens, the answer's usage line.
import type { ReactNode } from 'react';
import { Hash } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '../../core/kit';
import { CopyButton, messageReference } from './copy_button';

export function MessageActions({
  text,
  conversationId,
  messageId,
  shown,
  extra,
  aside,
}: {
  text: string;
  conversationId: string | undefined;
  messageId: string;
  /** Shown on a touch device after a tap; otherwise hover and focus show them. */
  shown: boolean;
  /** The one action that differs between a question (edit) and an answer (regenerate). */
  extra?: { label: string; icon: ReactNode; onClick: () => void };
  aside?: ReactNode;
}) {
  const { t } = useTranslation('chat');
  return (
    <div className="chat-message__footer" data-shown={shown || undefined}>
      <div className="chat-message__actions">
        <CopyButton label={t('message.copy')} text={text} />
        {conversationId && (
          <CopyButton
            label={t('message.copyReference')}
            text={messageReference(conversationId, messageId)}
            icon={<Hash size={14} />}
          />
        )}
        {extra && <IconButton size="sm" label={extra.label} icon={extra.icon} onClick={extra.onClick} />}
      </div>
      {aside}
    </div>
  );
}
