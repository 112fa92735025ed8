// The input under the chat: a growing text field with its attachments, the skill and model pickers, the
// context figure and send or stop. The draft belongs to the owner; the attachments belong here until sent.
import { ArrowUp, Paperclip, Square } from 'lucide-react';
import {
  lazy,
  Suspense,
  useEffect,
  useImperativeHandle,
  useLayoutEffect,
  useRef,
  useState,
  type ClipboardEvent,
  type KeyboardEvent,
  type Ref,
  type RefObject,
} from 'react';
import { useTranslation } from 'react-i18next';
import { usePhoneLayout } from '../../core/media/media_query';
import { isReducedMotion } from '../../core/motion/reduced_motion';
import { IconButton } from '../../core/kit';
import type { Skill } from '../../workspace/skills/display';
import { formatTokenCount } from '../conversations/formats';
import { isImageFile } from '../conversations/image_files';
import type { ContextRecord, ModelRecord } from '../conversations/records';
import type { SentAttachment } from './attachment_entry';
import { fieldHeight, isSendable } from './composer_rules';
import { ModelPicker } from './model_picker';
import { SkillPicker } from './skill_picker';
import { slashMenuKey, useNoSlashMenu, type SlashMenuHook } from './slash_menu';
import { useAttachmentTray } from './use_attachment_tray';
import { useClipboardImage } from './use_clipboard_image';
import './composer.css';

// Only a composer holding files draws these, so they load with the first file.
const AttachmentChips = lazy(() =>
  import('./attachment_chips').then((module) => ({ default: module.AttachmentChips })),
);
const VisionNotice = lazy(() =>
  import('./vision_notice').then((module) => ({ default: module.VisionNotice })),
);

/** Lets the clipboard settle before the host is asked for an image after Ctrl+V. */
const CLIPBOARD_CHECK_DELAY_MS = 250;

/** The owner calls this to hand the composer files (drops on the chat view). */
export type FileSlot = (files: File[]) => void;

/** The owner calls this to give back attachments of a message that could not be sent; none is uploaded again. */
export type ReturnSlot = (attachments: readonly SentAttachment[]) => void;

export interface ComposerProps {
  draft: string;
  onDraftChange: (text: string) => void;
  skills: readonly Skill[];
  models: readonly ModelRecord[];
  skillId: string | null;
  onSkillChange: (skillId: string) => void;
  model: string | null;
  onModelChange: (model: string) => void;
  streaming: boolean;
  onStop: () => void;
  onSend: (text: string, attachments: SentAttachment[]) => void;
  onCompact?: () => void;
  compacting: boolean;
  context?: ContextRecord | null;
  placeholder?: string;
  autoFocus?: boolean;
  fileSlotRef?: RefObject<FileSlot | null>;
  returnSlotRef?: RefObject<ReturnSlot | null>;
  textareaRef?: Ref<HTMLTextAreaElement | null>;
  useSlashMenu?: SlashMenuHook;
}

export function Composer(props: ComposerProps) {
  const { draft, onDraftChange, streaming, models, model, fileSlotRef, returnSlotRef } = props;
  const { t } = useTranslation('chat');
  const phone = usePhoneLayout();
  const { tray, entries } = useAttachmentTray();
  const clipboardCheck = useClipboardImage((file) => tray.add([file]));
  const field = useRef<HTMLTextAreaElement>(null);
  const chooser = useRef<HTMLInputElement>(null);
  const sendButton = useRef<HTMLButtonElement>(null);
  const [caret, setCaret] = useState(0);
  const [composing, setComposing] = useState(false);
  useImperativeHandle<HTMLTextAreaElement | null, HTMLTextAreaElement | null>(
    props.textareaRef,
    () => field.current,
    [],
  );

  const resize = () => {
    const element = field.current;
    if (!element) return;
    element.style.height = 'auto';
    const lineHeight = Number.parseFloat(getComputedStyle(element).lineHeight);
    const { height, scrolls } = fieldHeight(element.scrollHeight, lineHeight, phone);
    element.style.height = `${height}px`;
    element.style.overflowY = scrolls ? 'auto' : 'hidden';
  };
  // The height follows every change of the text and of the layout.
  useLayoutEffect(resize, [draft, phone]);
  const resizeRef = useRef(resize);
  useLayoutEffect(() => {
    resizeRef.current = resize;
  });
  // A narrower field wraps the same text onto more lines (a turned phone, a narrowed window, the layout settling
  // after a switch to the phone layout), so a change of width measures again.
  useEffect(() => {
    const element = field.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    let width = element.clientWidth;
    const observer = new ResizeObserver(() => {
      if (element.clientWidth === width) return;
      width = element.clientWidth;
      resizeRef.current();
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  useEffect(() => {
    if (!fileSlotRef) return;
    fileSlotRef.current = (files) => tray.add(files);
    return () => {
      fileSlotRef.current = null;
    };
  }, [fileSlotRef, tray]);
  useEffect(() => {
    if (!returnSlotRef) return;
    returnSlotRef.current = (attachments) => tray.giveBack(attachments);
    return () => {
      returnSlotRef.current = null;
    };
  }, [returnSlotRef, tray]);

  const sendable = isSendable(draft, entries, streaming);
  const send = (text: string) => {
    if (!isSendable(text, entries, streaming)) return;
    props.onSend(text.trim(), tray.takeReady());
    if (!isReducedMotion()) pressAnimation(sendButton.current);
    onDraftChange('');
    requestAnimationFrame(resize);
  };
  const submit = () => send(draft);

  const useSlashMenu = props.useSlashMenu ?? useNoSlashMenu;
  const slash = useSlashMenu({
    text: draft,
    caret,
    setText: onDraftChange,
    focusField: () => field.current?.focus(),
    compacting: props.compacting,
    onCompact: props.onCompact,
    streaming,
    send,
  });

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    const inComposition = composing || event.nativeEvent.isComposing;
    if (
      clipboardCheck &&
      (event.ctrlKey || event.metaKey) &&
      !event.altKey &&
      event.key.toLowerCase() === 'v'
    ) {
      clipboardCheck.schedule(CLIPBOARD_CHECK_DELAY_MS);
    }
    if (slash.shown) {
      const key = slashMenuKey(event.key, event.shiftKey, inComposition);
      if (key) {
        event.preventDefault();
        slash.handleKey(key);
        return;
      }
    }
    if (event.key === 'Enter' && !event.shiftKey && !inComposition) {
      event.preventDefault();
      submit();
    }
  };

  const onPaste = (event: ClipboardEvent<HTMLTextAreaElement>) => {
    clipboardCheck?.cancel();
    const data = event.clipboardData;
    const fromItems = Array.from(data.items ?? [])
      .filter((item) => item.kind === 'file')
      .map((item) => item.getAsFile())
      .filter((file): file is File => file !== null);
    const files = fromItems.length > 0 ? fromItems : Array.from(data.files ?? []);
    if (files.length > 0) {
      event.preventDefault();
      tray.add(files);
      return;
    }
    if (!clipboardCheck) return;
    if (!data.getData('text/plain')) event.preventDefault();
    clipboardCheck.runNow();
  };

  const chosenModel =
    model === null
      ? undefined
      : (models.find((candidate) => candidate.id === model) ?? { id: model, healthy: null });
  const context = props.context;

  return (
    <form
      className="composer"
      onSubmit={(event) => {
        event.preventDefault();
        submit();
      }}
    >
      {slash.menu}
      <div className="composer__box">
        {entries.length > 0 && (
          <Suspense fallback={null}>
            <AttachmentChips entries={entries} onRemove={(key) => tray.remove(key)} />
            <VisionNotice
              model={chosenModel}
              hasImage={entries.some((entry) => isImageFile({ type: entry.mime, name: entry.filename }))}
            />
          </Suspense>
        )}
        <textarea
          ref={field}
          className="composer__field"
          rows={1}
          aria-label={t('composer.label')}
          {...slash.fieldProps}
          placeholder={props.placeholder ?? t('composer.placeholder')}
          value={draft}
          // The owner decides when the composer should take the focus (a new chat), not every render.
          autoFocus={props.autoFocus}
          onChange={(event) => {
            onDraftChange(event.target.value);
            setCaret(event.target.selectionStart);
          }}
          onSelect={(event) => setCaret(event.currentTarget.selectionStart)}
          onCompositionStart={() => setComposing(true)}
          onCompositionEnd={() => setComposing(false)}
          onKeyDown={onKeyDown}
          onPaste={onPaste}
        />
        <div className="composer__bar">
          <div className="composer__tools">
            <IconButton
              label={t('composer.attach')}
              variant="ghost"
              size="sm"
              icon={<Paperclip size={16} />}
              onClick={() => chooser.current?.click()}
            />
            <SkillPicker skills={props.skills} skillId={props.skillId} onChange={props.onSkillChange} />
            <ModelPicker models={models} model={model} onChange={props.onModelChange} />
          </div>
          <div className="composer__actions">
            {context && context.max_context_tokens > 0 && (
              <span className="composer__context text-meta" title={t('composer.contextHint')}>
                {t('composer.context', {
                  used: formatTokenCount(context.estimated_tokens),
                  total: formatTokenCount(context.max_context_tokens),
                })}
              </span>
            )}
            {streaming ? (
              <IconButton
                label={t('composer.stop')}
                variant="secondary"
                icon={<Square size={14} />}
                onClick={props.onStop}
              />
            ) : (
              <IconButton
                ref={sendButton}
                label={t('composer.send')}
                variant="primary"
                type="submit"
                disabled={!sendable}
                icon={<ArrowUp size={16} />}
              />
            )}
          </div>
        </div>
      </div>
      {!phone && <p className="composer__hint text-meta">{t('composer.hint')}</p>}
      <input
        ref={chooser}
        type="file"
        multiple
        hidden
        aria-label={t('composer.attachFiles')}
        onChange={(event) => {
          tray.add(Array.from(event.target.files ?? []));
          // So that choosing the same file again still counts as a change.
          event.target.value = '';
        }}
      />
    </form>
  );
}

function pressAnimation(button: HTMLButtonElement | null) {
  if (typeof button?.animate !== 'function') return;
  button.animate([{ transform: 'scale(1)' }, { transform: 'scale(0.86)' }, { transform: 'scale(1)' }], {
    duration: 180,
    easing: 'ease-out',
  });
}
