// The text field under the thread with its send and stop buttons. The full composer (attachments, pickers,
// context figure, slash commands) takes this component's place and receives the same props.
import { ArrowUp, Square } from 'lucide-react';
import { useImperativeHandle, useRef, useState, type Ref } from 'react';
import { useTranslation } from 'react-i18next';
import { IconButton, Textarea } from '../../core/kit';
import { useSlashCommands, type SlashKey } from '../slash_commands/use_slash_commands';

/** Typed alone, these words compact the conversation instead of being sent. */
const COMPACT_COMMANDS = ['/compact', '/summarize'];

/** The keys the shown slash menu takes: Enter only without Shift and outside text composition. */
function slashMenuKey(key: string, shiftKey: boolean, composing: boolean): SlashKey | undefined {
  if (key === 'ArrowDown' || key === 'ArrowUp' || key === 'Escape') return key;
  if (key === 'Enter' && !shiftKey && !composing) return 'Enter';
  return undefined;
}

export interface ComposerProps {
  draft: string;
  onDraftChange: (text: string) => void;
  streaming: boolean;
  compacting: boolean;
  onSend: (text: string) => void;
  onStop: () => void;
  onCompact?: () => void;
  textareaRef?: Ref<HTMLTextAreaElement | null>;
}

export function PlainComposer({
  draft,
  onDraftChange,
  streaming,
  compacting,
  onSend,
  onStop,
  onCompact,
  textareaRef,
}: ComposerProps) {
  const { t } = useTranslation('chat');
  const [composing, setComposing] = useState(false);
  const text = draft.trim();
  const canSend = text !== '' && !streaming && !compacting;
  const field = useRef<HTMLTextAreaElement | null>(null);
  useImperativeHandle<HTMLTextAreaElement | null, HTMLTextAreaElement | null>(
    textareaRef,
    () => field.current,
    [],
  );
  const slash = useSlashCommands({
    text: draft,
    setText: onDraftChange,
    focusField: () => field.current?.focus(),
    compacting,
    onCompact,
    streaming,
    send: (shortcutText) => {
      if (streaming || compacting) return;
      onDraftChange('');
      onSend(shortcutText);
    },
  });

  const submit = () => {
    if (!canSend) return;
    onDraftChange('');
    if (onCompact && COMPACT_COMMANDS.includes(text.toLowerCase())) onCompact();
    else onSend(draft);
  };

  return (
    <form
      className="chat-composer"
      onSubmit={(event) => {
        event.preventDefault();
        submit();
      }}
    >
      {slash.menu}
      <Textarea
        ref={field}
        {...slash.fieldProps}
        className="chat-composer__field"
        aria-label={t('composer.label')}
        placeholder={t('composer.placeholder')}
        value={draft}
        maxRows={8}
        onChange={(event) => onDraftChange(event.target.value)}
        onCompositionStart={() => setComposing(true)}
        onCompositionEnd={() => setComposing(false)}
        onKeyDown={(event) => {
          const menuKey = slashMenuKey(event.key, event.shiftKey, composing);
          if (slash.shown && menuKey) {
            event.preventDefault();
            slash.handleKey(menuKey);
            return;
          }
          if (event.key === 'Enter' && !event.shiftKey && !composing) {
            event.preventDefault();
            submit();
          }
        }}
      />
      <div className="chat-composer__bar">
        <span className="chat-composer__hint text-meta">{t('composer.hint')}</span>
        {streaming ? (
          <IconButton
            label={t('composer.stop')}
            variant="secondary"
            icon={<Square size={14} />}
            onClick={onStop}
          />
        ) : (
          <IconButton
            label={t('composer.send')}
            variant="primary"
            type="submit"
            disabled={!canSend}
            icon={<ArrowUp size={16} />}
          />
        )}
      </div>
    </form>
  );
}
