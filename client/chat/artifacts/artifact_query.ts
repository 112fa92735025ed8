// The artifact record behind a share panel, fetched only while the panel is open.
import { queryOptions } from '@tanstack/react-query';
import { chatApi } from '../conversations/chat_api';
import { chatKeys } from '../conversations/query_keys';

export const artifactQuery = (id: string) =>
  queryOptions({
    queryKey: chatKeys.artifact(id),
    queryFn: () => chatApi.getArtifact(id),
    staleTime: 30_000,
  });
