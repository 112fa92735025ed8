// The one chat session store of the page, wired to the real stream, query cache, toasts and catalogues.
import { toast } from '../../core/toast/toast';
import { queryClient } from '../../core/api/query_client';
import { i18n } from '../../core/i18n/i18n';
import { chatApi } from '../conversations/chat_api';
import { createChatStore } from './chat_store';

/** Known codes get the catalogue's text; any other error is shown as the server worded it. */
export function streamErrorText(code: unknown, message: unknown): string {
  if (code === 'context_length') return i18n.t('common:error.contextLength');
  if (code === 'model_unavailable') return i18n.t('common:error.modelUnavailable');
  return typeof message === 'string' ? message : '';
}

export const chatStore = createChatStore({
  stream: chatApi.stream,
  queryClient,
  toastError: (text) => void toast.error(text),
  eventErrorText: streamErrorText,
});
