// One message of the thread, drawn plainly: the text as written, the state of the answer (thinking, error) and
// its actions. The rich rendering of answers (Markdown, tool calls, sources) replaces the body of this row.
import { Pencil, RotateCcw } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Badge, Button, IconButton, Textarea } from '../../core/kit';
import type { ChatMessage } from '../conversations/records';

export interface MessageRowProps {
  message: ChatMessage;
  /** The last answer of the thread, which offers regenerate. */
  isLast: boolean;
  streaming: boolean;
  /** The name of the skill chosen automatically for this answer, when its badge shows. */
  autoSkillName?: string;
  editing: boolean;
  onStartEdit?: () => void;
  onCancelEdit?: () => void;
  onSubmitEdit?: (content: string) => void;
  onRegenerate?: () => void;
}

function EditBox({
  initial,
  onCancel,
  onSubmit,
}: {
  initial: string;
  onCancel: () => void;
  onSubmit: (text: string) => void;
}) {
  const { t } = useTranslation(['chat', 'common']);
  const [text, setText] = useState(initial);
  const submit = () => {
    if (text.trim()) onSubmit(text);
  };
  return (
    <div className="chat-message__edit">
      <Textarea
        aria-label={t('message.editLabel')}
        value={text}
        autoFocus
        onChange={(event) => setText(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Escape') onCancel();
          if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) submit();
        }}
      />
      <div className="chat-message__edit-actions">
        <span className="text-meta">{t('message.editHint')}</span>
        <Button size="sm" variant="ghost" onClick={onCancel}>
          {t('common:action.cancel')}
        </Button>
        <Button size="sm" variant="primary" onClick={submit} disabled={!text.trim()}>
          {t('message.editSubmit')}
        </Button>
      </div>
    </div>
  );
}

export function MessageRow({
  message,
  isLast,
  streaming,
  autoSkillName,
  editing,
  onStartEdit,
  onCancelEdit,
  onSubmitEdit,
  onRegenerate,
}: MessageRowProps) {
  const { t } = useTranslation('chat');
  if (message.role === 'user') {
    return (
      <article className="chat-message chat-message--user" aria-label={t('message.fromYou')}>
        {editing && onCancelEdit && onSubmitEdit ? (
          <EditBox initial={message.content} onCancel={onCancelEdit} onSubmit={onSubmitEdit} />
        ) : (
          <>
            <div className="chat-message__bubble">{message.content}</div>
            {onStartEdit && !streaming && (
              <div className="chat-message__actions">
                <IconButton
                  label={t('message.edit')}
                  size="sm"
                  icon={<Pencil size={14} />}
                  onClick={onStartEdit}
                />
              </div>
            )}
          </>
        )}
      </article>
    );
  }
  const thinking = message.pending && message.content === '';
  return (
    <article
      className="chat-message chat-message--assistant"
      aria-label={t('message.fromAssistant')}
      aria-busy={message.pending || undefined}
    >
      {autoSkillName && <Badge>{t('message.autoSkill', { name: autoSkillName })}</Badge>}
      {thinking ? (
        <p className="chat-message__thinking text-meta">{t('message.thinking')}</p>
      ) : (
        <div className="chat-message__text">{message.content}</div>
      )}
      {message.error && (
        <p className="chat-message__error" role="status">
          {message.error}
        </p>
      )}
      {isLast && !streaming && onRegenerate && (
        <div className="chat-message__actions">
          <IconButton
            label={t('message.regenerate')}
            size="sm"
            icon={<RotateCcw size={14} />}
            onClick={onRegenerate}
          />
        </div>
      )}
    </article>
  );
}
