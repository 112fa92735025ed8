// Sending sharing changes for one card: one request at a time, the answer written into the cache and the card's
// share state, and nothing changed when it fails. An answer that lands after the user changed is dropped.
import { useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from '../../core/toast/toast';
import { errorText } from '../../core/api/errors';
import { sessionStore } from '../../core/session/session_store';
import { chatApi } from '../conversations/chat_api';
import { chatKeys } from '../conversations/query_keys';
import type { ArtifactRecord } from '../conversations/records';
import { shareStateOf, type ShareState } from './artifact_record';

export type SharingRequest =
  | { kind: 'update'; changes: Partial<Pick<ArtifactRecord, 'visibility' | 'expires_at'>> }
  | { kind: 'rotate' };

export function useShareChanges(artifactId: string, onChange: (state: ShareState) => void) {
  const { t } = useTranslation('chat');
  const queryClient = useQueryClient();
  const [saving, setSaving] = useState(false);
  /** Resolves with whether the change was saved. */
  const send = async (request: SharingRequest): Promise<boolean> => {
    const token = sessionStore.getState().token;
    setSaving(true);
    try {
      const record =
        request.kind === 'rotate'
          ? await chatApi.rotateArtifactLink(artifactId)
          : await chatApi.updateArtifact(artifactId, request.changes);
      if (sessionStore.getState().token !== token) return false;
      queryClient.setQueryData(chatKeys.artifact(artifactId), record);
      onChange(shareStateOf(record));
      if (request.kind === 'rotate') toast.success(t('artifact.share.linkReset'));
      return true;
    } catch (error) {
      if (sessionStore.getState().token === token)
        toast.error(t('artifact.share.saveFailed'), { description: errorText(error) });
      return false;
    } finally {
      setSaving(false);
    }
  };
  return { saving, send };
}
