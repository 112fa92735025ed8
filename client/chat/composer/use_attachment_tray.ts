// The composer's attachment tray wired to the server, the chat data and the toasts; its entries as React state.
import { useQueryClient } from '@tanstack/react-query';
import { useEffect, useState, useSyncExternalStore } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from '../../core/toast/toast';
import { errorText } from '../../core/api/errors';
import { chatApi } from '../conversations/chat_api';
import { chatKeys } from '../conversations/query_keys';
import { AttachmentTray } from './attachment_tray';

export function useAttachmentTray() {
  const { t } = useTranslation('chat');
  const queryClient = useQueryClient();
  const [tray] = useState(
    () =>
      new AttachmentTray({
        upload: (file) => chatApi.uploadAttachment(file),
        uploaded: () => void queryClient.invalidateQueries({ queryKey: chatKeys.allAssets() }),
        failureText: (error) => errorText(error) || t('composer.uploadFailed'),
        reportFailure: (filename, reason) => toast.error(`${filename}: ${reason}`),
        createPreview: (file) => URL.createObjectURL(file),
        releasePreview: (address) => URL.revokeObjectURL(address),
        now: () => Date.now(),
        random: Math.random,
      }),
  );
  useEffect(() => () => tray.clear(), [tray]);
  const entries = useSyncExternalStore(tray.subscribe, tray.entries, tray.entries);
  return { tray, entries };
}
