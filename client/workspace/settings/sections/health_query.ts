// The server's version for the About card: asked without the session's token, and a refusal never signs the
// session out, since the card only reports what the server says about itself.
import { queryOptions } from '@tanstack/react-query';
import { api } from '../../../core/api/api_client';

export const HEALTH_FRESH_MS = 60_000;

interface Health {
  version?: string;
}

export function healthQuery(serverAddress: string) {
  return queryOptions({
    queryKey: ['health', serverAddress],
    queryFn: ({ signal }) => api.get<Health>('/health', { auth: false, logoutOn401: false, signal }),
    staleTime: HEALTH_FRESH_MS,
    retry: false,
  });
}
