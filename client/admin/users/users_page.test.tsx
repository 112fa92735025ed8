import { act, screen, waitFor, within } from '@testing-library/react';
import type userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as downloads from '../../core/api/downloads';
import type { UserRecord } from '../api/accounts';
import { toast } from '../../core/toast/toast';
import { renderAdmin, routeAnswers, sentBodies } from '../testing/render_admin';

vi.mock('../../core/toast/toast', () => ({ toast: { success: vi.fn(), error: vi.fn() } }));
beforeEach(() => vi.clearAllMocks());
// Whole pages are typed and clicked through; a loaded machine needs more than the default five seconds.
vi.setConfig({ testTimeout: 20_000 });
afterEach(() => vi.useRealTimers());

function user(index: number): UserRecord {
  return {
    id: `user-${String(index).padStart(10, '0')}`,
    username: `person${index}`,
    display_name: `Person ${index}`,
    role: { id: 'member', name: 'Member', is_admin: false },
    department: null,
    is_active: true,
    last_login_at: null,
    legal_hold: false,
  };
}

/** A server holding `count` accounts that answers the list query as the real one does. */
function accounts(count: number) {
  let all = Array.from({ length: count }, (_unused, index) => user(index + 1));
  return routeAnswers({
    'DELETE /admin/users/user-0000000011': () => {
      all = all.filter((entry) => entry.id !== 'user-0000000011');
      return new Response(null, { status: 204 });
    },
    'POST /admin/users/user-0000000001/reset-password': () => new Response(null, { status: 204 }),
    'PATCH /admin/users/user-0000000001': () => ({ ...user(1), is_active: false }),
    'DELETE /admin/users/user-0000000001': () => {
      all = all.filter((entry) => entry.id !== 'user-0000000001');
      return new Response(null, { status: 204 });
    },
    'GET /admin/users/user-0000000001/export': () => new Response(new Uint8Array([80, 75, 5, 6])),
    'GET /admin/users': (request) => {
      const params = new URL(request.url).searchParams;
      const q = params.get('q') ?? '';
      const matching = all.filter((entry) => entry.username.includes(q));
      const offset = Number(params.get('offset'));
      return { items: matching.slice(offset, offset + Number(params.get('limit'))), total: matching.length };
    },
    'GET /admin/roles': () => ({ items: [] }),
    'GET /admin/departments': () => ({ items: [] }),
  });
}

const listRequests = (requests: readonly Request[]) =>
  requests
    .filter((request) => new URL(request.url).pathname === '/api/v1/admin/users')
    .map((request) => new URL(request.url).search);

describe('users page', () => {
  it.each<[string, number, string | null, boolean]>([
    ['ten users fill the page and Next is off', 10, '1–10 of 10', false],
    ['eleven users offer a next page', 11, '1–10 of 11', true],
    ['no users show the empty state instead of a range', 0, null, false],
  ])('%s', async (_name, count, range, nextEnabled) => {
    await renderAdmin('/admin/users', accounts(count));
    if (range === null) {
      expect(await screen.findByText('No users')).toBeTruthy();
      expect(screen.queryByRole('button', { name: 'Next' })).toBeNull();
      return;
    }
    expect(await screen.findByText(range)).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Next' }).hasAttribute('disabled')).toBe(!nextEnabled);
    expect(screen.getByRole('button', { name: 'Previous' }).hasAttribute('disabled')).toBe(true);
  });

  it('asks for the first page sorted by username, ascending, without an empty search', async () => {
    const { fetch } = await renderAdmin('/admin/users', accounts(3));
    await screen.findByText('1–3 of 3');
    expect(listRequests(fetch.requests)).toEqual(['?sort=username&order=asc&limit=10&offset=0']);
  });

  it('flips the active column, starts another ascending, and goes back to the first page', async () => {
    const { fetch, user: pointer } = await renderAdmin('/admin/users', accounts(25));
    await screen.findByText('1–10 of 25');
    await pointer.click(screen.getByRole('button', { name: 'Next' }));
    await screen.findByText('11–20 of 25');
    await pointer.click(screen.getByRole('button', { name: 'Username' }));
    await screen.findByText('1–10 of 25');
    await pointer.click(screen.getByRole('button', { name: 'Role' }));
    await waitFor(() =>
      expect(listRequests(fetch.requests).slice(-3)).toEqual([
        '?sort=username&order=asc&limit=10&offset=10',
        '?sort=username&order=desc&limit=10&offset=0',
        '?sort=role&order=asc&limit=10&offset=0',
      ]),
    );
  });

  it('sends a search only once it has settled for 250 ms, and nothing for text typed and cleared', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const { fetch, user: keyboard } = await renderAdmin('/admin/users', accounts(12));
    await screen.findByText('1–10 of 12');
    const search = screen.getByRole('searchbox', { name: 'Search by name or id…' });
    await keyboard.type(search, 'zz');
    await keyboard.clear(search);
    await act(() => vi.advanceTimersByTimeAsync(300));
    expect(listRequests(fetch.requests).some((query) => query.includes('q='))).toBe(false);

    await keyboard.type(search, ' person1 ');
    await act(() => vi.advanceTimersByTimeAsync(200));
    expect(listRequests(fetch.requests).some((query) => query.includes('q='))).toBe(false);
    await act(() => vi.advanceTimersByTimeAsync(100));
    await waitFor(() =>
      expect(listRequests(fetch.requests).at(-1)).toBe(
        '?q=person1&sort=username&order=asc&limit=10&offset=0',
      ),
    );
  });

  it('shows an id of 13 characters shortened, with the whole id as its tooltip', async () => {
    await renderAdmin('/admin/users', accounts(1));
    const cell = await screen.findByTitle('user-0000000001');
    expect(cell.textContent).toBe('user-000…');
    const row = cell.closest('tr')!;
    expect(within(row).getByText('person1')).toBeTruthy();
  });

  it('enables Reset at 8 characters as typed and sends them untouched', async () => {
    const { fetch, user: keyboard } = await renderAdmin('/admin/users', accounts(1));
    await keyboard.click(await screen.findByRole('button', { name: 'Reset password for person1' }));
    const dialog = await screen.findByRole('dialog', { name: 'Reset password — person1' });
    const reset = within(dialog).getByRole('button', { name: 'Reset' });
    await keyboard.type(within(dialog).getByLabelText('New password'), ' 234567');
    expect(reset.hasAttribute('disabled')).toBe(true);
    await keyboard.type(within(dialog).getByLabelText('New password'), ' ');
    expect(reset.hasAttribute('disabled')).toBe(false);
    await keyboard.click(reset);
    await waitFor(() => expect(toast.success).toHaveBeenCalledWith('Password reset for person1'));
    expect(await sentBodies(fetch.requests, 'POST', '/admin/users/user-0000000001/reset-password')).toEqual([
      { new_password: ' 234567 ' },
    ]);
  });

  it('goes back a page after deleting the last row of the last page', async () => {
    const { user: pointer } = await renderAdmin('/admin/users', accounts(11));
    await pointer.click(await screen.findByRole('button', { name: 'Next' }));
    await screen.findByText('11–11 of 11');
    await pointer.click(screen.getByRole('button', { name: 'Delete person11' }));
    const confirm = await screen.findByRole('dialog', { name: 'Delete person11?' });
    await pointer.click(within(confirm).getByRole('button', { name: 'Delete' }));
    expect(await screen.findByText('1–10 of 10')).toBeTruthy();
    expect(screen.queryByText('No users')).toBeNull();
  });
});

describe('data export', () => {
  it.each<[string, () => Promise<boolean>, string | null, string | null]>([
    ['saved: the toast follows', () => Promise.resolve(true), 'Export downloaded', null],
    ['save dialog dismissed: nothing is claimed', () => Promise.resolve(false), null, null],
    [
      'the host could not write: the failure shows',
      () => Promise.reject(new Error('Disk full')),
      null,
      'Disk full',
    ],
  ])('%s', async (_name, answer, success, failure) => {
    const save = vi.spyOn(downloads, 'saveToFile').mockImplementation(answer);
    const { user: pointer } = await renderAdmin('/admin/users', accounts(1));
    await pointer.click(await screen.findByText('person1'));
    const sheet = await screen.findByRole('dialog');
    const download = within(sheet).getByRole('button', { name: 'Download' });
    await pointer.click(download);
    await waitFor(() => expect(save).toHaveBeenCalledOnce());
    expect(save.mock.calls[0]?.[0]).toEqual(new Uint8Array([80, 75, 5, 6]));
    await waitFor(() => expect(download).not.toHaveAttribute('aria-busy'));
    if (success) expect(toast.success).toHaveBeenCalledWith(success);
    else expect(toast.success).not.toHaveBeenCalled();
    if (failure) expect(toast.error).toHaveBeenCalledWith('Export failed', { description: failure });
    else expect(toast.error).not.toHaveBeenCalled();
  });
});

describe('department member counts', () => {
  const departmentReads = (requests: readonly Request[]) =>
    requests.filter((request) => new URL(request.url).pathname === '/api/v1/admin/departments').length;

  it.each<[string, (pointer: ReturnType<typeof userEvent.setup>) => Promise<void>, string]>([
    [
      'deactivating',
      (pointer) => pointer.click(screen.getByRole('button', { name: 'Deactivate' })),
      'User deactivated',
    ],
    [
      'deleting',
      async (pointer) => {
        await pointer.click(screen.getByRole('button', { name: 'Delete person1' }));
        const dialog = await screen.findByRole('dialog', { name: 'Delete person1?' });
        await pointer.click(within(dialog).getByRole('button', { name: 'Delete' }));
      },
      'User deleted',
    ],
  ])('are read again after %s a user', async (_name, change, done) => {
    const { fetch, user: pointer } = await renderAdmin('/admin/users', accounts(1));
    await screen.findByText('person1');
    await waitFor(() => expect(departmentReads(fetch.requests)).toBe(1));
    await change(pointer);
    await waitFor(() => expect(toast.success).toHaveBeenCalledWith(done));
    expect(departmentReads(fetch.requests)).toBe(2);
  });
});
