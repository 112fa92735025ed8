// Compaction of the open conversation: one at a time, a toast with the counts, and the conversation and its
// context fetched again before it counts as finished.
import { useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from '../../core/toast/toast';
import { errorText } from '../../core/api/errors';
import { chatApi } from '../conversations/chat_api';
import { formatTokenCount } from '../conversations/formats';
import { chatKeys } from '../conversations/query_keys';

export function useCompaction(conversationId: string | undefined) {
  const { t } = useTranslation('chat');
  const queryClient = useQueryClient();
  const [compacting, setCompacting] = useState(false);

  const compact = async () => {
    if (!conversationId || compacting) return;
    setCompacting(true);
    try {
      const result = await chatApi.compactConversation(conversationId);
      toast.success(
        t('compaction.done', {
          count: result.folded_messages,
          before: formatTokenCount(result.before_tokens),
          after: formatTokenCount(result.after_tokens),
        }),
      );
      await Promise.all([
        queryClient.invalidateQueries({ queryKey: chatKeys.conversation(conversationId) }),
        queryClient.invalidateQueries({ queryKey: chatKeys.context(conversationId) }),
      ]);
    } catch (error) {
      toast.error(errorText(error));
    } finally {
      setCompacting(false);
    }
  };

  return { compacting, compact: conversationId ? compact : undefined };
}
