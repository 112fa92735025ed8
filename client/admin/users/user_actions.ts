// The Users page's requests and their toasts. Every change refreshes every page of the user list and the
// departments, whose member counts move with their users; a legal hold also changes the cached rows at once, so the
// open sheet shows the new state before the list is fetched again.
import { useMutation, useQueryClient } from '@tanstack/react-query';
import { useTranslation } from 'react-i18next';
import { api } from '../../core/api/api_client';
import { downloadExport, saveToFile } from '../../core/api/downloads';
import { errorText } from '../../core/api/errors';
import { toast } from '../../core/toast/toast';
import { adminKeys } from '../api/admin_keys';
import type { UserPage, UserRecord } from '../api/accounts';
import { exportFileName } from './user_list';
import { createBody, updateBody, type UserForm } from './user_form';

const userPath = (id: string) => `/admin/users/${encodeURIComponent(id)}`;

export interface UserActionHandlers {
  onSaved: () => void;
  onPasswordReset: () => void;
  onRemoved: () => void;
}

export function useUserActions({ onSaved, onPasswordReset, onRemoved }: UserActionHandlers) {
  const { t } = useTranslation('admin');
  const queryClient = useQueryClient();
  const refresh = () =>
    Promise.all(
      [adminKeys.users, adminKeys.departments].map((queryKey) => queryClient.invalidateQueries({ queryKey })),
    );
  const fail = (title: string) => (error: unknown) => toast.error(title, { description: errorText(error) });

  const save = useMutation({
    mutationFn: ({ id, form }: { id: string | null; form: UserForm }) =>
      id === null ? api.post('/admin/users', createBody(form)) : api.patch(userPath(id), updateBody(form)),
    onSuccess: async (_answer, { id }) => {
      await refresh();
      toast.success(t(id === null ? 'users.created' : 'users.updated'));
      onSaved();
    },
    onError: fail(t('users.saveFailed')),
  });

  const toggleActive = useMutation({
    mutationFn: (user: UserRecord) => api.patch(userPath(user.id), { is_active: !user.is_active }),
    onSuccess: async (_answer, user) => {
      await refresh();
      toast.success(t(user.is_active ? 'users.deactivated' : 'users.activated'));
    },
    onError: fail(t('users.activeFailed')),
  });

  const resetPassword = useMutation({
    mutationFn: ({ user, password }: { user: UserRecord; password: string }) =>
      api.post(`${userPath(user.id)}/reset-password`, { new_password: password }),
    onSuccess: (_answer, { user }) => {
      toast.success(t('users.passwordReset', { username: user.username }));
      onPasswordReset();
    },
    onError: fail(t('users.resetFailed')),
  });

  const remove = useMutation({
    mutationFn: (id: string) => api.delete(userPath(id)),
    onSuccess: async () => {
      await refresh();
      toast.success(t('users.deleted'));
      onRemoved();
    },
    onError: fail(t('users.deleteFailed')),
  });

  const legalHold = useMutation({
    mutationFn: ({ id, on }: { id: string; on: boolean }) => api.post(`${userPath(id)}/legal-hold`, { on }),
    onSuccess: async (_answer, { id, on }) => {
      queryClient.setQueriesData<UserPage>({ queryKey: adminKeys.users }, (page) =>
        page
          ? {
              ...page,
              items: page.items.map((item) => (item.id === id ? { ...item, legal_hold: on } : item)),
            }
          : page,
      );
      toast.success(t(on ? 'users.holdPlaced' : 'users.holdLifted'));
      await refresh();
    },
    onError: fail(t('users.holdFailed')),
  });

  const exportData = useMutation({
    mutationFn: async ({ user, from, to }: { user: UserRecord; from: string; to: string }) => {
      const bytes = await downloadExport(`${userPath(user.id)}/export`, {
        from: from || null,
        to: to || null,
      });
      return saveToFile(bytes, exportFileName(user.username, new Date()));
    },
    onSuccess: (saved) => {
      if (saved) toast.success(t('users.exported'));
    },
    onError: fail(t('users.exportFailed')),
  });

  const erase = useMutation({
    mutationFn: (id: string) => api.post(`${userPath(id)}/erase`, {}),
    onSuccess: async () => {
      await refresh();
      toast.success(t('users.erased'));
      onRemoved();
    },
    onError: fail(t('users.eraseFailed')),
  });

  return { save, toggleActive, resetPassword, remove, legalHold, exportData, erase };
}
