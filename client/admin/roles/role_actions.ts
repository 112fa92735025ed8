// The Roles page's changes. Users show role names, so a change to a role refreshes the user list as well.
import { useMutation, useQueryClient } from '@tanstack/react-query';
import { api } from '../../core/api/api_client';
import { errorText } from '../../core/api/errors';
import { toast } from '../../core/toast/toast';
import { adminKeys } from '../api/admin_keys';
import type { RoleForm } from './role_form';
import { ROLE_TEXTS } from './role_texts';

const rolePath = (id: string) => `/admin/roles/${encodeURIComponent(id)}`;

export function useRoleActions({ onSaved, onDeleted }: { onSaved: () => void; onDeleted: () => void }) {
  const queryClient = useQueryClient();
  const refresh = () =>
    Promise.all([
      queryClient.invalidateQueries({ queryKey: adminKeys.roles }),
      queryClient.invalidateQueries({ queryKey: adminKeys.users }),
    ]);
  const fail = (title: string) => (error: unknown) => toast.error(title, { description: errorText(error) });

  const save = useMutation({
    mutationFn: ({ id, body }: { id: string | null; body: RoleForm }) =>
      id === null ? api.post('/admin/roles', body) : api.patch(rolePath(id), body),
    onSuccess: async (_answer, { id }) => {
      await refresh();
      toast.success(id === null ? ROLE_TEXTS.created : ROLE_TEXTS.updated);
      onSaved();
    },
    onError: fail(ROLE_TEXTS.saveFailed),
  });

  const remove = useMutation({
    mutationFn: (id: string) => api.delete(rolePath(id)),
    onSuccess: async () => {
      await refresh();
      toast.success(ROLE_TEXTS.deleted);
      onDeleted();
    },
    onError: fail(ROLE_TEXTS.deleteFailed),
  });

  return { save, remove };
}
