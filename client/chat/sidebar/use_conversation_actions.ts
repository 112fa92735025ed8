// The row operations of the conversation list: rename and delete through the chat API, each refreshing the
// list when it succeeds and showing the error text when it fails, so the list stays as it was.
import { useQueryClient } from '@tanstack/react-query';
import { toast } from '../../core/toast/toast';
import { errorText } from '../../core/api/errors';
import { chatApi } from '../conversations/chat_api';
import { chatKeys } from '../conversations/query_keys';
import { chatStore } from '../session/chat_store_instance';

export function useConversationActions() {
  const queryClient = useQueryClient();
  const refreshList = () => queryClient.invalidateQueries({ queryKey: chatKeys.conversations() });

  const rename = async (id: string, title: string): Promise<void> => {
    try {
      await chatApi.renameConversation(id, title);
      await refreshList();
      void queryClient.invalidateQueries({ queryKey: chatKeys.conversation(id) });
    } catch (error) {
      toast.error(errorText(error));
    }
  };

  /** `followUp` runs with the deleted id once the server has removed it. */
  const remove = async (id: string, followUp?: (deletedId: string) => void): Promise<void> => {
    // A turn still being written would otherwise keep streaming into a conversation that no longer exists.
    chatStore.getState().stop(id);
    try {
      await chatApi.deleteConversation(id);
    } catch (error) {
      toast.error(errorText(error));
      return;
    }
    queryClient.removeQueries({ queryKey: chatKeys.conversation(id) });
    void refreshList();
    followUp?.(id);
  };

  return { rename, remove };
}
