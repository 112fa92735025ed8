// An icon button that copies a text and turns into a check mark reading "Copied" for a moment when it worked.
import { Check, Copy } from 'lucide-react';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '../../core/kit';
import { useCopyFeedback } from '../copy_feedback';

export function CopyButton({ label, text, icon }: { label: string; text: string; icon?: ReactNode }) {
  const { t } = useTranslation('chat');
  const feedback = useCopyFeedback();
  return (
    <IconButton
      size="sm"
      label={feedback.copied ? t('message.copied') : label}
      icon={feedback.copied ? <Check size={14} /> : (icon ?? <Copy size={14} />)}
      onClick={() => void feedback.copy(text)}
    />
  );
}

/** "conversation ID · message ID", the reference support staff ask for. */
export function messageReference(conversationId: string, messageId: string): string {
  return `${conversationId} · ${messageId}`;
}
