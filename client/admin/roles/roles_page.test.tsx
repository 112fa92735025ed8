import { screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { toast } from '../../core/toast/toast';
import type { RoleRecord } from '../api/accounts';
import { adminKeys } from '../api/admin_keys';
import { renderAdmin, routeAnswers, sentBodies } from '../testing/render_admin';

vi.mock('../../core/toast/toast', () => ({ toast: { success: vi.fn(), error: vi.fn() } }));
beforeEach(() => vi.clearAllMocks());
// Whole pages are typed and clicked through; a loaded machine needs more than the default five seconds.
vi.setConfig({ testTimeout: 20_000 });

const ANALYST: RoleRecord = {
  id: 'analyst',
  name: 'Analyst',
  is_admin: false,
  model_ids: [],
  kb_ids: ['kb-1', 'kb-gone'],
  tool_names: [],
  skill_ids: [],
};

async function openRoles() {
  const rendered = await renderAdmin(
    '/admin/roles',
    routeAnswers({
      'GET /admin/roles': () => ({ items: [ANALYST] }),
      'PATCH /admin/roles/analyst': () => ANALYST,
      'POST /admin/roles': () => ANALYST,
      'GET /admin/endpoints': () => ({ items: [] }),
      'GET /kb': () => ({ items: [{ id: 'kb-1', name: 'Handbook', document_count: 3 }] }),
      'GET /admin/skills': () => ({ items: [] }),
    }),
  );
  await screen.findByRole('table', { name: 'Roles' });
  return rendered;
}

describe('roles page', () => {
  it('refuses a name of blanks without sending anything', async () => {
    const { fetch, user } = await openRoles();
    await user.click(screen.getByRole('button', { name: 'New role' }));
    await user.type(screen.getByLabelText('Name'), '   ');
    await user.click(screen.getByRole('button', { name: 'Save' }));
    expect(toast.error).toHaveBeenCalledWith('A role needs a name');
    expect(await sentBodies(fetch.requests, 'POST', '/admin/roles')).toEqual([]);
  });

  it('sends the name as typed and the tools ticked', async () => {
    const { fetch, user } = await openRoles();
    await user.click(screen.getByRole('button', { name: 'New role' }));
    await user.type(screen.getByLabelText('Name'), ' Credit analyst ');
    await user.click(screen.getByRole('checkbox', { name: /file_create/ }));
    await user.click(screen.getByRole('button', { name: 'Save' }));
    await vi.waitFor(() => expect(toast.success).toHaveBeenCalledWith('Role created'));
    expect(await sentBodies(fetch.requests, 'POST', '/admin/roles')).toEqual([
      {
        name: ' Credit analyst ',
        is_admin: false,
        model_ids: [],
        kb_ids: [],
        tool_names: ['file_create'],
        skill_ids: [],
      },
    ]);
  });

  it('names the granted bases of the stored role and refreshes the user list after an update', async () => {
    const { queryClient, user } = await openRoles();
    queryClient.setQueryData(adminKeys.userPage({ page: 1 }), { items: [], total: 0 });
    await user.click(screen.getByText('Analyst'));
    expect(await screen.findByText('Currently granted: Handbook, kb-gone.')).toBeTruthy();
    expect(screen.getByText(/Without tools the assistant answers from the model alone/)).toBeTruthy();
    await user.click(screen.getByRole('button', { name: 'Save' }));
    await vi.waitFor(() => expect(toast.success).toHaveBeenCalledWith('Role updated'));
    expect(queryClient.getQueryState(adminKeys.userPage({ page: 1 }))?.isInvalidated).toBe(true);
  });
});
