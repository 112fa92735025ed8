// "Chat data": everything the open conversation has gathered (uploads, generated files, artifacts), grouped,
// with opening, downloading one and downloading all as one ZIP. Loaded when first opened.
import { FolderArchive } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from '../../core/toast/toast';
import { useStore } from 'zustand';
import { saveToFile } from '../../core/api/downloads';
import { errorText } from '../../core/api/errors';
import { isDesktopHost } from '../../core/host/bridge';
import { Button, EmptyState, Spinner } from '../../core/kit';
import { Sheet } from '../../core/kit/dialog/dialog';
import { isReducedMotion } from '../../core/motion/reduced_motion';
import { chatApi } from '../conversations/chat_api';
import type { ChatAsset } from '../conversations/records';
import { lightboxStore } from '../message/lightbox_store';
import { groupAssets } from './asset_groups';
import { AssetRow } from './asset_row';
import './chat_data.css';

export interface ChatDataSheetProps {
  conversationId: string;
  open: boolean;
  onOpenChange: (open: boolean) => void;
  assets: readonly ChatAsset[];
  loading: boolean;
}

/** Centres the message's row in the thread; rows carry the server's id whatever their local key. */
function scrollToMessage(messageId: string) {
  const row = document.querySelector(`[data-message-id="${CSS.escape(messageId)}"]`);
  const instant = isDesktopHost() || isReducedMotion();
  row?.scrollIntoView({ block: 'center', behavior: instant ? 'instant' : 'smooth' });
}

export default function ChatDataSheet({
  conversationId,
  open,
  onOpenChange,
  assets,
  loading,
}: ChatDataSheetProps) {
  const { t } = useTranslation('chat');
  const lightboxOpen = useStore(lightboxStore, (state) => state.item !== null);
  const [archiving, setArchiving] = useState(false);
  const groups = groupAssets(assets);

  const downloadAll = async () => {
    setArchiving(true);
    try {
      await saveToFile(await chatApi.downloadArchive(conversationId), 'chat-data.zip');
    } catch (error) {
      toast.error(t('assets.downloadFailed'), { description: errorText(error) });
    } finally {
      setArchiving(false);
    }
  };

  const showMessage = (messageId: string) => {
    onOpenChange(false);
    requestAnimationFrame(() => scrollToMessage(messageId));
  };

  let body;
  if (loading && assets.length === 0) {
    body = (
      <div className="chat-data__loading">
        <Spinner />
      </div>
    );
  } else if (assets.length === 0) {
    body = (
      <EmptyState
        icon={<FolderArchive size={28} />}
        title={t('assets.emptyTitle')}
        description={t('assets.emptyText')}
      />
    );
  } else {
    body = groups.map((group) => (
      <section key={group.kind} className="chat-data__group" aria-label={t(`assets.group.${group.kind}`)}>
        <h3 className="chat-data__group-title text-meta">
          {t(`assets.group.${group.kind}`)} <span className="chat-data__count">{group.assets.length}</span>
        </h3>
        <ul className="chat-data__list">
          {group.assets.map((asset) => (
            <AssetRow key={`${asset.kind}:${asset.id}`} asset={asset} onShowMessage={showMessage} />
          ))}
        </ul>
      </section>
    ));
  }

  return (
    <Sheet
      open={open}
      onClose={() => onOpenChange(false)}
      title={t('assets.title')}
      description={t('assets.description')}
      dismissible={!lightboxOpen}
      footer={
        <Button
          variant="secondary"
          fullWidth
          loading={archiving}
          disabled={assets.length === 0 || archiving}
          onClick={() => void downloadAll()}
        >
          {t('assets.downloadAll')}
        </Button>
      }
    >
      {body}
    </Sheet>
  );
}
