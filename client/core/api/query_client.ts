// The query cache in which screens keep server answers, with the defaults every feature starts from.
import { QueryClient } from '@tanstack/react-query';
import { ApiError } from './errors';

export const ANSWER_FRESH_MS = 30_000;
export const UNUSED_ANSWER_KEPT_MS = 5 * 60_000;
/** Waits before the first and the second retry of a read; there is no third. */
export const READ_RETRY_DELAYS_MS = [1_000, 2_000] as const;

/** A client error (4xx) will not change on a second try; anything else (5xx, no answer) may. */
export function shouldRetryRead(failureCount: number, error: unknown): boolean {
  const isClientError = error instanceof ApiError && error.status >= 400 && error.status <= 499;
  return !isClientError && failureCount < READ_RETRY_DELAYS_MS.length;
}

export function readRetryDelay(failureCount: number): number {
  return READ_RETRY_DELAYS_MS[failureCount] ?? READ_RETRY_DELAYS_MS[1];
}

export function createQueryClient(): QueryClient {
  return new QueryClient({
    defaultOptions: {
      queries: {
        staleTime: ANSWER_FRESH_MS,
        gcTime: UNUSED_ANSWER_KEPT_MS,
        refetchOnWindowFocus: false,
        retry: shouldRetryRead,
        retryDelay: readRetryDelay,
        // The first attempt always goes out (an on-premise server may be reachable while the device reports
        // being offline); only retries wait while the page is hidden or the device is offline.
        networkMode: 'offlineFirst',
      },
      mutations: { retry: false, networkMode: 'offlineFirst' },
    },
  });
}

export const queryClient = createQueryClient();
