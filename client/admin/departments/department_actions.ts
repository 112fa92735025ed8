// The Departments page's changes. Each also refreshes the user list, whose rows show department names.
import { useMutation, useQueryClient } from '@tanstack/react-query';
import { useTranslation } from 'react-i18next';
import { api } from '../../core/api/api_client';
import { errorText } from '../../core/api/errors';
import { toast } from '../../core/toast/toast';
import { adminKeys } from '../api/admin_keys';
import type { DepartmentForm } from './department_form';
import { departmentWriteBody } from './department_form';

const departmentPath = (id: string) => `/admin/departments/${encodeURIComponent(id)}`;

export function useDepartmentActions({ onSaved, onDeleted }: { onSaved: () => void; onDeleted: () => void }) {
  const { t } = useTranslation('admin');
  const queryClient = useQueryClient();
  const refresh = () =>
    Promise.all([
      queryClient.invalidateQueries({ queryKey: adminKeys.departments }),
      queryClient.invalidateQueries({ queryKey: adminKeys.users }),
    ]);
  const fail = (title: string) => (error: unknown) => toast.error(title, { description: errorText(error) });

  const save = useMutation({
    mutationFn: ({ id, form }: { id: string | null; form: DepartmentForm }) =>
      id === null
        ? api.post('/admin/departments', departmentWriteBody(form))
        : api.patch(departmentPath(id), departmentWriteBody(form)),
    onSuccess: async (_answer, { id }) => {
      await refresh();
      toast.success(t(id === null ? 'departments.created' : 'departments.updated'));
      onSaved();
    },
    onError: (error, { id }) =>
      fail(t(id === null ? 'departments.createFailed' : 'departments.saveFailed'))(error),
  });

  const remove = useMutation({
    mutationFn: (id: string) => api.delete(departmentPath(id)),
    onSuccess: async () => {
      await refresh();
      toast.success(t('departments.deleted'));
      onDeleted();
    },
    onError: fail(t('departments.deleteFailed')),
  });

  return { save, remove };
}
