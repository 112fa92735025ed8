// The image lightbox over everything: the thumbnail at once, the full preview fading in over it, download,
// open as a document, and several ways out (Escape, a click on the backdrop or the image, a downward drag).
import { Download, ExternalLink, X } from 'lucide-react';
import { useEffect, useRef, useState, type PointerEvent } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import { useStore } from 'zustand';
import { toast } from '../../core/toast/toast';
import { saveToFile } from '../../core/api/downloads';
import { errorText } from '../../core/api/errors';
import { IconButton, Spinner } from '../../core/kit';
import { useReducedMotion } from '../../core/motion/reduced_motion';
import { chatApi } from '../conversations/chat_api';
import { dragDismisses, type DragSample } from './lightbox_gesture';
import { lightboxStore, type LightboxItem } from './lightbox_store';
import { useCachedImage } from './use_cached_image';
import { useOpenDocument } from './use_open_document';

/** A press that moves less than this is a click, not a drag. */
const CLICK_SLOP_PX = 6;

function useDownwardDrag(onDismiss: () => void, enabled: boolean) {
  const samples = useRef<DragSample[] | null>(null);
  const start = useRef(0);
  const moved = useRef(false);
  const [offset, setOffset] = useState(0);
  return {
    offset,
    /** True right after a drag, so the click that ends it does not also count as a click on the image. */
    wasDrag: () => moved.current,
    handlers: enabled
      ? {
          onPointerDown: (event: PointerEvent<HTMLElement>) => {
            start.current = event.clientY;
            moved.current = false;
            samples.current = [{ offset: 0, time: event.timeStamp }];
            (event.target as Element).setPointerCapture(event.pointerId);
          },
          onPointerMove: (event: PointerEvent<HTMLElement>) => {
            if (!samples.current) return;
            const next = event.clientY - start.current;
            if (Math.abs(next) > CLICK_SLOP_PX) moved.current = true;
            samples.current = [...samples.current.slice(-4), { offset: next, time: event.timeStamp }];
            setOffset(next);
          },
          onPointerUp: () => {
            const drag = samples.current;
            samples.current = null;
            setOffset(0);
            if (drag && moved.current && dragDismisses(drag)) onDismiss();
          },
          onPointerCancel: () => {
            samples.current = null;
            setOffset(0);
          },
        }
      : {},
  };
}

function LightboxDialog({ item }: { item: LightboxItem }) {
  const { t } = useTranslation('chat');
  const close = () => lightboxStore.getState().close();
  const openDocument = useOpenDocument();
  const reducedMotion = useReducedMotion();
  const thumbnail = useCachedImage(item, 'thumbnail');
  const preview = useCachedImage(item, 'preview');
  const [previewShown, setPreviewShown] = useState(false);
  const [downloading, setDownloading] = useState(false);
  const panel = useRef<HTMLDivElement>(null);
  const drag = useDownwardDrag(close, !reducedMotion);

  useEffect(() => {
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    panel.current?.querySelector<HTMLElement>('button')?.focus();
    return () => {
      if (opener?.isConnected) opener.focus();
    };
  }, []);

  const download = async () => {
    setDownloading(true);
    try {
      await saveToFile(await chatApi.previewRaw(item), item.filename);
    } catch (error) {
      toast.error(t('file.downloadFailed'), { description: errorText(error) });
    } finally {
      setDownloading(false);
    }
  };

  const clickImage = () => {
    if (!drag.wasDrag()) close();
  };

  return (
    <div
      className="chat-lightbox"
      role="dialog"
      aria-modal="true"
      aria-label={t('lightbox.label')}
      ref={panel}
      onKeyDown={(event) => {
        if (event.key === 'Escape') {
          event.stopPropagation();
          close();
        } else if (event.key === 'Tab') {
          // Focus stays among the dialog's three buttons.
          const buttons = Array.from(
            panel.current?.querySelectorAll<HTMLElement>('button:not([disabled])') ?? [],
          );
          const index = buttons.indexOf(document.activeElement as HTMLElement);
          const next = buttons[(index + (event.shiftKey ? -1 : 1) + buttons.length) % buttons.length];
          event.preventDefault();
          next?.focus();
        }
      }}
    >
      <div className="chat-lightbox__backdrop" aria-hidden="true" onClick={close} />
      <div className="chat-lightbox__bar">
        <span className="chat-lightbox__name">{item.filename}</span>
        <IconButton
          label={downloading ? t('file.downloading') : t('lightbox.download')}
          icon={downloading ? <Spinner size="sm" decorative /> : <Download size={16} />}
          disabled={downloading}
          onClick={() => void download()}
        />
        <IconButton
          label={t('lightbox.openAsDocument')}
          icon={<ExternalLink size={16} />}
          onClick={() => {
            close();
            openDocument({ source: item.source, id: item.id, title: item.filename });
          }}
        />
        <IconButton label={t('lightbox.close')} icon={<X size={16} />} onClick={close} />
      </div>
      <div
        key={item.animationKey}
        className="chat-lightbox__stage"
        style={drag.offset ? { transform: `translateY(${drag.offset}px)` } : undefined}
        onClick={clickImage}
        {...drag.handlers}
      >
        {thumbnail && (
          <img className="chat-lightbox__image" src={thumbnail} alt={item.filename} draggable={false} />
        )}
        {preview && (
          <img
            className="chat-lightbox__image chat-lightbox__image--full"
            data-shown={previewShown || undefined}
            src={preview}
            alt=""
            draggable={false}
            onLoad={() => setPreviewShown(true)}
          />
        )}
        {!previewShown && (
          <div className="chat-lightbox__spinner">
            <Spinner />
          </div>
        )}
      </div>
    </div>
  );
}

/** Mounted once per screen that can open images; shows whatever the lightbox store holds. */
export default function Lightbox() {
  const item = useStore(lightboxStore, (state) => state.item);
  return item ? createPortal(<LightboxDialog key={item.animationKey} item={item} />, document.body) : null;
}
