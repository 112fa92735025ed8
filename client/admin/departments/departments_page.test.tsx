import { screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { toast } from '../../core/toast/toast';
import { renderAdmin, routeAnswers, sentBodies } from '../testing/render_admin';

vi.mock('../../core/toast/toast', () => ({ toast: { success: vi.fn(), error: vi.fn() } }));
beforeEach(() => vi.clearAllMocks());
// Whole pages are typed and clicked through; a loaded machine needs more than the default five seconds.
vi.setConfig({ testTimeout: 20_000 });

describe('departments page', () => {
  it('shows blank instructions as none, and sends typed instructions untrimmed', async () => {
    const { fetch, user } = await renderAdmin(
      '/admin/departments',
      routeAnswers({
        'GET /admin/departments': () => ({
          items: [
            { id: 'd1', name: 'Ops', instructions: '   ' },
            { id: 'd2', name: 'Risk', instructions: 'Cite\n\nthe   policy.', users_count: 4 },
          ],
        }),
        'POST /admin/departments': () => ({ id: 'd3', name: 'Credit', instructions: null }),
      }),
    );
    const table = await screen.findByRole('table', { name: 'Departments' });
    const [ops, risk] = within(table).getAllByRole('row').slice(1);
    expect(within(ops!).getByText('No instructions')).toBeTruthy();
    expect(within(ops!).getByText('0')).toBeTruthy();
    expect(within(risk!).getByText('Cite the policy.')).toBeTruthy();

    await user.click(screen.getByRole('button', { name: 'New department' }));
    const save = screen.getByRole('button', { name: 'Save' });
    expect(save.hasAttribute('disabled')).toBe(true);
    await user.type(screen.getByLabelText('Name'), '  Credit ');
    await user.type(screen.getByLabelText('Instructions'), '  Be brief. ');
    await user.click(save);
    await vi.waitFor(() => expect(toast.success).toHaveBeenCalledWith('Department created'));
    expect(await sentBodies(fetch.requests, 'POST', '/admin/departments')).toEqual([
      { name: 'Credit', instructions: '  Be brief. ' },
    ]);
  });
});
