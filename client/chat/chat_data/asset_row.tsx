// One row of the chat-data sheet: a thumbnail or an icon by type, the title (a way back to the message that
// brought it in), its size and day, and Open and Download.
import { Archive, Code2, Download, File, FileSpreadsheet, FileText, Image as ImageIcon } from 'lucide-react';
import { useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from '../../core/toast/toast';
import { saveToFile } from '../../core/api/downloads';
import { errorText } from '../../core/api/errors';
import { formatByteSize } from '../../core/byte_size';
import { Button, IconButton, Spinner } from '../../core/kit';
import { chatApi } from '../conversations/chat_api';
import type { ChatAsset } from '../conversations/records';
import { lightboxStore } from '../message/lightbox_store';
import { useCachedImage } from '../message/use_cached_image';
import { useNearViewport } from '../message/use_near_viewport';
import { useOpenDocument } from '../message/use_open_document';
import { assetMeta } from './asset_groups';
import { assetIconKind, type AssetIconKind } from './asset_icons';

const ICONS: Record<Exclude<AssetIconKind, 'image'>, ReactNode> = {
  spreadsheet: <FileSpreadsheet size={18} aria-hidden />,
  code: <Code2 size={18} aria-hidden />,
  archive: <Archive size={18} aria-hidden />,
  document: <FileText size={18} aria-hidden />,
  file: <File size={18} aria-hidden />,
};

function Thumbnail({ asset }: { asset: ChatAsset }) {
  const { t } = useTranslation('chat');
  const place = useRef<HTMLButtonElement>(null);
  const near = useNearViewport(place);
  const url = useCachedImage(near ? asset.view : null, 'thumbnail');
  return (
    <button
      ref={place}
      type="button"
      className="chat-data-row__thumb"
      aria-label={t('link.open', { name: asset.title })}
      onClick={() =>
        lightboxStore.getState().open({
          ...asset.view,
          title: asset.title,
          filename: asset.filename,
          animationKey: `chat-data:${asset.id}`,
        })
      }
    >
      {url ? <img src={url} alt="" draggable={false} /> : <ImageIcon size={18} aria-hidden />}
    </button>
  );
}

export function AssetRow({
  asset,
  onShowMessage,
}: {
  asset: ChatAsset;
  onShowMessage: (messageId: string) => void;
}) {
  const { t } = useTranslation('chat');
  const open = useOpenDocument();
  const [downloading, setDownloading] = useState(false);
  const icon = assetIconKind(asset.mime);
  const title = asset.title || asset.filename;

  const download = async () => {
    setDownloading(true);
    try {
      await saveToFile(await chatApi.downloadAsset(asset.download_url), asset.filename);
    } catch (error) {
      toast.error(t('assets.downloadFailed'), { description: errorText(error) });
    } finally {
      setDownloading(false);
    }
  };

  const text = (
    <>
      <span className="chat-data-row__title text-ui">{title}</span>
      <span className="chat-data-row__meta text-meta">
        {assetMeta(formatByteSize(asset.size_bytes), asset.created_at)}
      </span>
    </>
  );
  const messageId = asset.message_id;
  return (
    <li className="chat-data-row">
      {icon === 'image' ? (
        <Thumbnail asset={asset} />
      ) : (
        <span className="chat-data-row__icon">{ICONS[icon]}</span>
      )}
      {messageId ? (
        <button
          type="button"
          className="chat-data-row__text chat-data-row__text--link"
          title={t('assets.showInConversation')}
          onClick={() => onShowMessage(messageId)}
        >
          {text}
        </button>
      ) : (
        <span className="chat-data-row__text">{text}</span>
      )}
      <Button size="sm" variant="ghost" onClick={() => open({ ...asset.view, title })}>
        {t('assets.open')}
      </Button>
      <IconButton
        size="sm"
        label={downloading ? t('file.downloading') : t('file.download', { name: asset.filename })}
        icon={downloading ? <Spinner size="sm" decorative /> : <Download size={14} />}
        aria-busy={downloading || undefined}
        disabled={downloading}
        onClick={() => void download()}
      />
    </li>
  );
}
