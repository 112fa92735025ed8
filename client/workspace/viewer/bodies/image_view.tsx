// An image from the stored bytes: fitted and centred at first, actual size (scrolled from the top left) after
// a click, and back.
import { useCallback, useState } from 'react';
import { useTranslation } from 'react-i18next';

export function ImageView({
  bytes,
  mime,
  alt,
}: {
  bytes: Uint8Array<ArrayBuffer>;
  mime: string;
  alt: string;
}) {
  const { t } = useTranslation('viewer');
  const [actualSize, setActualSize] = useState(false);
  // The in-memory address lives exactly as long as the image element shows these bytes.
  const showBytes = useCallback(
    (image: HTMLImageElement | null) => {
      if (!image) return;
      const address = URL.createObjectURL(new Blob([bytes], { type: mime }));
      image.src = address;
      return () => URL.revokeObjectURL(address);
    },
    [bytes, mime],
  );

  return (
    <div className={actualSize ? 'viewer-image viewer-image--actual' : 'viewer-image'}>
      <button
        type="button"
        className="viewer-image__button"
        aria-label={actualSize ? t('image.fit') : t('image.actualSize')}
        onClick={() => setActualSize((shown) => !shown)}
      >
        <img ref={showBytes} alt={alt} draggable={false} />
      </button>
    </div>
  );
}
