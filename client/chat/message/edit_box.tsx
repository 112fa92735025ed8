// A sent message opened for editing: the text field in place of the bubble, Ctrl/Cmd+Enter to send, Escape to
// leave it as it was.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button } from '../../core/kit';
import { Textarea } from '../../core/kit/field/textarea';

/** About 320 px of text at the body size; the field scrolls beyond. */
const EDIT_MAX_ROWS = 13;

export function EditBox({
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
  const trimmed = text.trim();
  const submit = () => {
    if (trimmed) onSubmit(trimmed);
  };
  return (
    <div className="chat-message__edit">
      <Textarea
        aria-label={t('message.editLabel')}
        value={text}
        maxRows={EDIT_MAX_ROWS}
        autoFocus
        onFocus={(event) => {
          const end = event.currentTarget.value.length;
          event.currentTarget.setSelectionRange(end, end);
        }}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Escape') {
            event.preventDefault();
            event.stopPropagation();
            onCancel();
          } else if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
            event.preventDefault();
            submit();
          }
        }}
      />
      <div className="chat-message__edit-actions">
        <span className="text-meta">{t('message.editHint')}</span>
        <Button size="sm" variant="ghost" onClick={onCancel}>
          {t('common:action.cancel')}
        </Button>
        <Button size="sm" variant="primary" onClick={submit} disabled={!trimmed}>
          {t('message.editSubmit')}
        </Button>
      </div>
    </div>
  );
}
