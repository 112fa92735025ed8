// The skills list in the query cache, under the key the chat's pickers share.
import { queryOptions } from '@tanstack/react-query';
import { api } from '../../../core/api/api_client';
import type { Skill } from './skill';

export const SKILLS_FRESH_MS = 5 * 60_000;

export const skillKeys = {
  all: ['skills'] as const,
};

export function skillsQuery() {
  return queryOptions({
    queryKey: skillKeys.all,
    queryFn: ({ signal }) =>
      api.get<{ items: Skill[] }>('/skills', { signal }).then((answer) => answer.items),
    staleTime: SKILLS_FRESH_MS,
  });
}
