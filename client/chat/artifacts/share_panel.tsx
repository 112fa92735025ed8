// The floating "Share this artifact" panel under the card's Share button: who may open the link, until when,
// the link itself with copy and reset. Placed again on resize and scroll; a press outside or Escape closes it.
import { useQuery } from '@tanstack/react-query';
import { Check, Copy, RotateCcw } from 'lucide-react';
import { useEffect, useId, useLayoutEffect, useRef, useState, type RefObject } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import { toast } from '../../core/toast/toast';
import { copyText } from '../../core/copy_text';
import { Button, IconButton } from '../../core/kit';
import { useFrameThrottle } from '../../core/kit/hooks/use_frame_throttle';
import { pageOrigin } from '../../core/session/server_address';
import { sessionStore } from '../../core/session/session_store';
import { shareStateOf, VISIBILITIES, type ShareState } from './artifact_record';
import { artifactQuery } from './artifact_query';
import { expiryChange, localFieldValue } from './expiry_field';
import { shareLink } from './share_link';
import { placeSharePanel } from './share_placement';
import { useShareChanges } from './use_share_changes';

export const COPIED_MS = 1600;
/** How long the expiry field waits after the last keystroke before it saves. */
const EXPIRY_SETTLE_MS = 700;

export interface SharePanelProps {
  artifactId: string;
  anchor: RefObject<HTMLElement | null>;
  open: boolean;
  onClose: () => void;
  share: ShareState;
  onChange: (state: ShareState) => void;
}

export function SharePanel({ artifactId, anchor, open, onClose, share, onChange }: SharePanelProps) {
  const { t } = useTranslation('chat');
  const panel = useRef<HTMLDivElement>(null);
  const headingId = useId();
  // Placed by writing the panel's style directly, before paint and once per frame on resize and scroll, so
  // placing it never renders it again.
  const place = () => {
    const button = anchor.current?.getBoundingClientRect();
    const element = panel.current;
    if (!button || !element) return;
    const placement = placeSharePanel(
      { top: button.top, left: button.left, width: button.width, height: button.height },
      { width: element.offsetWidth, height: element.offsetHeight },
      { width: window.innerWidth, height: window.innerHeight },
    );
    Object.assign(element.style, {
      top: `${placement.top}px`,
      left: `${placement.left}px`,
      visibility: 'visible',
    });
    element.dataset.side = placement.side;
  };
  const placeSoon = useFrameThrottle(place);
  useLayoutEffect(() => {
    if (open) place();
  });
  useEffect(() => {
    if (!open) return;
    window.addEventListener('resize', placeSoon);
    window.addEventListener('scroll', placeSoon, { capture: true, passive: true });
    return () => {
      window.removeEventListener('resize', placeSoon);
      window.removeEventListener('scroll', placeSoon, { capture: true });
    };
  }, [open, placeSoon]);
  const { saving, send } = useShareChanges(artifactId, onChange);
  // Bumped when a change fails, so the expiry field shows the kept value again instead of what was typed.
  const [fieldRevision, setFieldRevision] = useState(0);
  const [copied, setCopied] = useState(false);
  const settleTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const serverAddress = sessionStore((state) => state.url) || pageOrigin();
  const link = shareLink(share.shareUrl, share.sharePath, serverAddress);

  const record = useQuery({ ...artifactQuery(artifactId), enabled: open });
  useEffect(() => {
    if (record.data) onChange(shareStateOf(record.data));
  }, [record.data, onChange]);

  // Escape is taken before anything else sees it (a running answer would stop), wherever focus is: a button
  // disabled while saving drops it to the page.
  useEffect(() => {
    if (!open) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.stopPropagation();
      event.preventDefault();
      onClose();
      anchor.current?.focus();
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, [open, onClose, anchor]);

  useEffect(() => {
    if (!open) return;
    const onPointerDown = (event: PointerEvent) => {
      const target = event.target as Node;
      if (panel.current?.contains(target) || anchor.current?.contains(target)) return;
      onClose();
    };
    document.addEventListener('pointerdown', onPointerDown, true);
    return () => document.removeEventListener('pointerdown', onPointerDown, true);
  }, [open, onClose, anchor]);

  useEffect(() => {
    if (!open) return;
    const frame = requestAnimationFrame(() =>
      panel.current?.querySelector<HTMLInputElement>('input[type="radio"]:checked')?.focus(),
    );
    return () => cancelAnimationFrame(frame);
  }, [open]);

  useEffect(() => {
    if (copied) {
      const timer = setTimeout(() => setCopied(false), COPIED_MS);
      return () => clearTimeout(timer);
    }
  }, [copied]);

  useEffect(
    () => () => {
      if (settleTimer.current !== null) clearTimeout(settleTimer.current);
    },
    [],
  );

  if (!open) return null;

  const saveExpiry = async (field: HTMLInputElement) => {
    if (settleTimer.current !== null) clearTimeout(settleTimer.current);
    settleTimer.current = null;
    const change = expiryChange(field.value, field.validity.badInput);
    if (!change.send || field.value === localFieldValue(share.expiresAt)) return;
    const focused = document.activeElement === field;
    const saved = await send({ kind: 'update', changes: { expires_at: change.expiresAt } });
    if (!saved) setFieldRevision((revision) => revision + 1);
    // A saved value remounts the field under its new key; the user was still in it.
    else if (focused) requestAnimationFrame(() => document.getElementById(`${headingId}-expiry`)?.focus());
  };

  const copy = async () => {
    if (await copyText(link)) {
      setCopied(true);
      toast.success(t('artifact.share.copied'));
    } else {
      toast.error(t('artifact.share.copyFailed'));
    }
  };

  return createPortal(
    <div
      ref={panel}
      role="dialog"
      aria-labelledby={headingId}
      className="artifact-share"
      style={{ visibility: 'hidden', top: 0, left: 0 }}
    >
      <h2 id={headingId} className="artifact-share__title text-ui">
        {t('artifact.share.title')}
      </h2>
      <fieldset className="artifact-share__choices" disabled={saving}>
        <legend className="artifact-share__label text-meta">{t('artifact.share.who')}</legend>
        {VISIBILITIES.map((visibility) => (
          <label key={visibility} className="artifact-share__choice">
            <input
              type="radio"
              name={`${headingId}-visibility`}
              value={visibility}
              checked={share.visibility === visibility}
              onChange={() => void send({ kind: 'update', changes: { visibility } })}
            />
            <span className="artifact-share__choice-text">
              <span className="text-ui">{t(`artifact.share.visibility.${visibility}`)}</span>
              <span className="text-meta">{t(`artifact.share.visibility.${visibility}Hint`)}</span>
            </span>
          </label>
        ))}
      </fieldset>
      <label className="artifact-share__label text-meta" htmlFor={`${headingId}-expiry`}>
        {t('artifact.share.expires')}
      </label>
      <input
        key={`${share.expiresAt ?? ''}:${fieldRevision}`}
        id={`${headingId}-expiry`}
        className="artifact-share__field"
        type="datetime-local"
        defaultValue={localFieldValue(share.expiresAt)}
        disabled={saving}
        onChange={(event) => {
          const field = event.currentTarget;
          if (settleTimer.current !== null) clearTimeout(settleTimer.current);
          settleTimer.current = setTimeout(() => void saveExpiry(field), EXPIRY_SETTLE_MS);
        }}
        onBlur={(event) => settleTimer.current !== null && void saveExpiry(event.currentTarget)}
      />
      <label className="artifact-share__label text-meta" htmlFor={`${headingId}-link`}>
        {t('artifact.share.link')}
      </label>
      <div className="artifact-share__link">
        <input
          id={`${headingId}-link`}
          className="artifact-share__field"
          readOnly
          value={link}
          onFocus={(event) => event.currentTarget.select()}
        />
        <IconButton
          size="sm"
          label={t('artifact.share.copy')}
          icon={copied ? <Check size={14} /> : <Copy size={14} />}
          onClick={() => void copy()}
        />
      </div>
      <Button
        size="sm"
        variant="ghost"
        leadingIcon={<RotateCcw size={14} />}
        disabled={saving}
        onClick={(event) => {
          const button = event.currentTarget;
          // Disabled while the reset runs, the button loses focus; it gets it back for the next key.
          void send({ kind: 'rotate' }).then(() => button.isConnected && button.focus());
        }}
      >
        {t('artifact.share.reset')}
      </Button>
    </div>,
    document.body,
  );
}
