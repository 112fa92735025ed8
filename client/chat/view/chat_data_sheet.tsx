// The files of the open conversation, listed plainly; the full chat-data sheet (previews, downloads, archive)
// takes this component's place.
import { useTranslation } from 'react-i18next';
import { Sheet } from '../../core/kit/dialog/dialog';
import type { ChatAsset } from '../conversations/records';

export function ChatDataSheet({
  open,
  onClose,
  assets,
}: {
  open: boolean;
  onClose: () => void;
  assets: readonly ChatAsset[];
}) {
  const { t } = useTranslation('chat');
  return (
    <Sheet open={open} onClose={onClose} title={t('header.chatData')}>
      {assets.length === 0 ? (
        <p className="text-meta">{t('chatData.empty')}</p>
      ) : (
        <ul className="chat-data-list">
          {assets.map((asset) => (
            <li key={asset.id} className="chat-data-list__item">
              <span className="text-ui">{asset.title || asset.filename}</span>
              <span className="text-meta">{asset.filename}</span>
            </li>
          ))}
        </ul>
      )}
    </Sheet>
  );
}
