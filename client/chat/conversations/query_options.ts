// How long each chat answer stays fresh and when it is fetched; the screens read through these factories so
// that keys, requests and freshness never drift apart.
import { queryOptions, type QueryClient } from '@tanstack/react-query';
import { api } from '../../core/api/api_client';
import { chatApi } from './chat_api';
import { chatKeys } from './query_keys';
import type { ListAnswer } from './records';

const SECOND = 1000;
const MINUTE = 60 * SECOND;

export interface ProjectName {
  id: string;
  name: string;
}

/** A list answer whose `items` are missing counts as an empty list rather than breaking every reader. */
async function listOf<T>(answer: Promise<ListAnswer<T>>): Promise<ListAnswer<T>> {
  const { items } = (await answer) ?? {};
  return { items: Array.isArray(items) ? items : [] };
}

export const chatQueries = {
  conversations: () =>
    queryOptions({
      queryKey: chatKeys.conversations(),
      queryFn: () => listOf(chatApi.listConversations()),
    }),
  conversation: (id: string) =>
    queryOptions({ queryKey: chatKeys.conversation(id), queryFn: () => chatApi.getConversation(id) }),
  /** Never retried: a server without estimates costs one request per invalidation. */
  context: (id: string) =>
    queryOptions({
      queryKey: chatKeys.context(id),
      queryFn: () => chatApi.getContext(id),
      staleTime: 30 * SECOND,
      retry: false,
    }),
  models: () =>
    queryOptions({ queryKey: chatKeys.models(), queryFn: () => chatApi.listModels(), staleTime: MINUTE }),
  assets: (id: string) =>
    queryOptions({
      queryKey: chatKeys.assets(id),
      queryFn: () => chatApi.listAssets(id),
      staleTime: 30 * SECOND,
    }),
  /** The project list belongs to the projects feature; the chat only reads names from it. */
  projects: () =>
    queryOptions({
      queryKey: chatKeys.projects(),
      queryFn: () => listOf(api.get<ListAnswer<ProjectName>>('/projects')),
      staleTime: 5 * MINUTE,
    }),
};

/** What a finished turn changes on the server: the list order, the conversation and its chat data. */
export function invalidateAfterTurn(client: QueryClient, conversationId: string): void {
  void client.invalidateQueries({ queryKey: chatKeys.conversations() });
  void client.invalidateQueries({ queryKey: chatKeys.conversation(conversationId) });
  void client.invalidateQueries({ queryKey: chatKeys.assets(conversationId) });
}
