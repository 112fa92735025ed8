// An attached image in a message: a placeholder until its place nears the visible area, then the thumbnail.
// A click opens the lightbox.
import { Image as ImageIcon } from 'lucide-react';
import { useRef } from 'react';
import { useTranslation } from 'react-i18next';
import type { AttachmentRef } from '../conversations/records';
import { lightboxStore } from './lightbox_store';
import { useCachedImage } from './use_cached_image';
import { useNearViewport } from './use_near_viewport';

export function AttachmentImage({
  attachment,
  messageKey,
  small = false,
}: {
  attachment: AttachmentRef;
  /** Identifies the message, so the lightbox can tell two rows showing the same image apart. */
  messageKey: string;
  small?: boolean;
}) {
  const { t } = useTranslation('chat');
  const place = useRef<HTMLButtonElement>(null);
  const near = useNearViewport(place);
  const reference = { source: 'attachments', id: attachment.id };
  const url = useCachedImage(near ? reference : null, 'thumbnail');
  return (
    <button
      ref={place}
      type="button"
      className={small ? 'chat-image chat-image--small' : 'chat-image'}
      aria-label={t('link.open', { name: attachment.filename })}
      onClick={() =>
        lightboxStore.getState().open({
          ...reference,
          title: attachment.filename,
          filename: attachment.filename,
          animationKey: `${messageKey}:${attachment.id}`,
        })
      }
    >
      {url ? (
        <img src={url} alt={attachment.filename} draggable={false} />
      ) : (
        <ImageIcon size={small ? 16 : 24} aria-hidden className="chat-image__placeholder" />
      )}
    </button>
  );
}
