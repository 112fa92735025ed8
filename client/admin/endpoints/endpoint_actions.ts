// The Endpoints page's changes: create or update, delete and probe, each followed by a refresh of the list
// (and so of every endpoint's metrics) and a toast.
import { useMutation, useQueryClient } from '@tanstack/react-query';
import { toast } from '../../core/toast/toast';
import { api } from '../../core/api/api_client';
import { errorText } from '../../core/api/errors';
import { adminKeys } from '../api/admin_keys';
import type { EndpointWriteBody, ProbeResult } from '../api/records';
import { ENDPOINT_TEXTS } from './endpoint_texts';

const endpointPath = (id: string) => `/admin/endpoints/${encodeURIComponent(id)}`;

export function useEndpointActions({
  onSaved,
  onDeleted,
  onProbed,
}: {
  onSaved: () => void;
  onDeleted: () => void;
  onProbed: (id: string, result: ProbeResult) => void;
}) {
  const queryClient = useQueryClient();
  const refresh = () => queryClient.invalidateQueries({ queryKey: adminKeys.endpoints });
  const fail = (title: string) => (error: unknown) => toast.error(title, { description: errorText(error) });

  const save = useMutation({
    mutationFn: ({ id, body }: { id: string | null; body: EndpointWriteBody }) =>
      id === null ? api.post('/admin/endpoints', body) : api.patch(endpointPath(id), body),
    onSuccess: async (_answer, { id }) => {
      await refresh();
      toast.success(id === null ? ENDPOINT_TEXTS.created : ENDPOINT_TEXTS.updated);
      onSaved();
    },
    onError: fail(ENDPOINT_TEXTS.saveFailed),
  });

  const remove = useMutation({
    mutationFn: (id: string) => api.delete(endpointPath(id)),
    onSuccess: async () => {
      await refresh();
      toast.success(ENDPOINT_TEXTS.deleted);
      onDeleted();
    },
    onError: fail(ENDPOINT_TEXTS.deleteFailed),
  });

  const probe = useMutation({
    mutationFn: (id: string) => api.post<ProbeResult>(`${endpointPath(id)}/probe`, {}),
    onSuccess: (result, id) => {
      onProbed(id, result);
      void refresh();
      if (result?.error) toast.error(ENDPOINT_TEXTS.probeFailed, { description: result.error });
      else toast.success(ENDPOINT_TEXTS.probeOk(result?.models?.length ?? 0));
    },
    onError: fail(ENDPOINT_TEXTS.probeFailed),
  });

  return { save, remove, probe };
}
