import { screen, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { StatusReport } from '../api/records';
import { renderAdmin, routeAnswers } from '../testing/render_admin';

const EMPTY_INSTALLATION: StatusReport = {
  endpoints: { state: 'blocked', total: 0, healthy: 0, unchecked: 0 },
  models: { total: 0 },
  default_model_set: false,
  knowledge: { kbs: 0, documents_ready: 0, documents_error: 0 },
  org: { users: 1, departments: 0 },
  web_search: { enabled: false, configured: false },
  code_execution: { enabled: false, sandbox: 'unavailable' },
  database: { engine: 'sqlite' },
  backups: { visible: false },
};

describe('setup page', () => {
  it('shows a fresh installation as blocked, with its checks in order and their pages', async () => {
    const { user, router } = await renderAdmin(
      '/admin/setup',
      routeAnswers({ 'GET /admin/status': () => EMPTY_INSTALLATION }),
    );
    expect(await screen.findByText('4 issues')).toBeInTheDocument();
    expect(screen.getByText('1 blocking, 3 worth fixing.')).toBeInTheDocument();
    const rows = within(screen.getByRole('list', { name: 'Readiness checks' })).getAllByRole('listitem');
    expect(
      rows.map((row) => [within(row).getByRole('img').getAttribute('aria-label'), row.textContent]),
    ).toEqual([
      ['Blocking', 'Inference endpointsNone configured — the assistant has nothing to answer with.Open'],
      ['Worth fixing', 'Default modelNot set — new conversations start without a model.Open'],
      ['Worth fixing', 'Knowledge basesNone yet — kb_search has nothing to read.Open'],
      [
        'Worth fixing',
        'Users and departmentsOnly the administrator account exists — nobody else can sign in.Open',
      ],
      ['Off', 'Web searchOff — the web_search tool stays inert.Open'],
      ['Off', 'Code executionOff — python_run is never offered to the model.Open'],
    ]);
    expect(screen.getByText('Not visible from Core — they run in their own container.')).toBeInTheDocument();
    await user.click(within(rows[2]!).getByRole('button', { name: 'Open' }));
    expect(router.state.location.pathname).toBe('/admin/knowledge');
  });

  it('reads "Ready for users" when every check passes or is off', async () => {
    const ready: StatusReport = {
      ...EMPTY_INSTALLATION,
      endpoints: { state: 'ok', total: 2, healthy: 1, unchecked: 1 },
      default_model_set: true,
      knowledge: { kbs: 2, documents_ready: 1234, documents_error: 0 },
      org: { users: 5, departments: 2 },
    };
    await renderAdmin('/admin/setup', routeAnswers({ 'GET /admin/status': () => ready }));
    expect(await screen.findByText('Ready for users')).toBeInTheDocument();
    expect(screen.getByText('Healthy endpoints: 1 of 2; 1 not checked yet.')).toBeInTheDocument();
    expect(screen.getByText('Not checked yet: 1')).toBeInTheDocument();
  });

  it('shows a refusal in place of the checklist, under the header', async () => {
    await renderAdmin(
      '/admin/setup',
      routeAnswers({
        'GET /admin/status': () => Response.json({ detail: 'Administrators only' }, { status: 403 }),
      }),
    );
    expect(await screen.findByRole('alert')).toHaveTextContent('Administrators only');
    expect(screen.getByRole('heading', { name: 'Setup' })).toBeInTheDocument();
  });
});
