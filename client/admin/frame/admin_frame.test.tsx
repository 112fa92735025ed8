import { screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { renderAdmin, routeAnswers } from '../testing/render_admin';

const quiet = routeAnswers({});

describe('console frame', () => {
  it.each([['/admin'], ['/admin/'], ['/admin/not-a-section']])(
    '%s is replaced by the Setup page without a new history entry',
    async (path) => {
      const { router } = await renderAdmin(path, quiet);
      await waitFor(() => expect(router.state.location.pathname).toBe('/admin/setup'));
      expect(router.state.historyAction).toBe('REPLACE');
    },
  );

  it.each<[string, string, string | null, string | null]>([
    ['/admin/knowledge/kb-7', 'Knowledge', 'Knowledge', 'Knowledge'],
    ['/admin/roles', 'Access', 'Access', 'Roles'],
    ['/admin/server', 'Overview', 'Overview', 'Server'],
    ['/admin/settings', 'Settings', null, null],
  ])('on %s the group %s is selected, with row %s selecting %s', async (path, group, row, section) => {
    await renderAdmin(path, quiet);
    const groups = screen.getByRole('tablist', { name: 'Administration' });
    expect(within(groups).getByRole('tab', { selected: true })).toHaveTextContent(group);
    const rows = screen.getAllByRole('tablist');
    if (row === null) {
      expect(rows).toHaveLength(1);
      return;
    }
    const sections = screen.getByRole('tablist', { name: row });
    expect(within(sections).getByRole('tab', { selected: true })).toHaveTextContent(section!);
  });

  it('opens the first section of a chosen group, and a chosen section', async () => {
    const { router, user } = await renderAdmin('/admin/setup', quiet);
    await user.click(screen.getByRole('tab', { name: 'Models' }));
    expect(router.state.location.pathname).toBe('/admin/endpoints');
    await user.click(screen.getByRole('tab', { name: 'Skills' }));
    expect(router.state.location.pathname).toBe('/admin/skills');
  });

  it('keeps the page element, and so its entrance, while the address moves within a section', async () => {
    const { router, container } = await renderAdmin('/admin/knowledge/kb-1', quiet);
    const page = container.querySelector('.admin-frame__page');
    await router.navigate('/admin/knowledge/kb-2');
    expect(container.querySelector('.admin-frame__page')).toBe(page);
    await router.navigate('/admin/connectors');
    await waitFor(() => expect(container.querySelector('.admin-frame__page')).not.toBe(page));
  });
});
