import { screen, waitFor, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as downloads from '../../core/api/downloads';
import { toast } from '../../core/toast/toast';
import type { AuditEntry, ChainVerification, SinkStatus, SinkTestResult } from '../api/usage_audit';
import { SETTINGS } from '../testing/fixtures';
import { renderAdmin, routeAnswers, sentBodies } from '../testing/render_admin';

vi.mock('../../core/toast/toast', () => ({ toast: { success: vi.fn(), error: vi.fn() } }));
beforeEach(() => vi.clearAllMocks());
vi.setConfig({ testTimeout: 20_000 });

function entry(index: number, overrides: Partial<AuditEntry> = {}): AuditEntry {
  return {
    id: `entry-${index}`,
    ts: '2026-03-10T14:05:09Z',
    user: { username: 'alice' },
    kind: 'login',
    summary: `Signed in ${index}`,
    details: { ip: '10.0.0.1', n: index },
    ...overrides,
  };
}

interface ServerOptions {
  entries?: AuditEntry[];
  verify?: () => unknown;
  sinks?: SinkStatus[];
  test?: SinkTestResult[];
  save?: () => unknown;
}

function server({
  entries = [entry(1), entry(2, { user: null, kind: 'login_failed' })],
  verify = () =>
    ({ ok: true, checked: 2, first_bad_id: null, last_hash: 'f00d' }) satisfies ChainVerification,
  sinks = [],
  test = [],
  save = () => SETTINGS,
}: ServerOptions = {}) {
  return routeAnswers({
    'GET /admin/audit': (request) => {
      const params = new URL(request.url).searchParams;
      const q = params.get('q') ?? '';
      const matching = entries.filter((item) => item.summary.includes(q));
      const offset = Number(params.get('offset'));
      return { items: matching.slice(offset, offset + Number(params.get('limit'))), total: matching.length };
    },
    'GET /admin/users': () => ({ items: [{ id: 'u-1', username: 'alice' }], total: 1 }),
    'GET /admin/audit/export': () => new Response('{}\n'),
    'GET /admin/audit/verify': verify,
    'GET /admin/settings': () => SETTINGS,
    'PATCH /admin/settings': save,
    'GET /admin/audit/sinks/status': () => ({ sinks }),
    'POST /admin/audit/sinks/test': () => ({ results: test }),
  });
}

const auditSearches = (requests: readonly Request[]) =>
  requests
    .filter((request) => new URL(request.url).pathname === '/api/v1/admin/audit')
    .map((request) => new URL(request.url).search);

describe('audit log', () => {
  it('shows entries with the system user, kind badges and the range', async () => {
    await renderAdmin('/admin/audit', server());
    const table = await screen.findByRole('table', { name: 'Audit log' });
    const failed = within(table).getByText('Signed in 2').closest('tr')!;
    expect(within(failed).getByText('system')).toBeTruthy();
    expect(within(failed).getByText('login_failed').className).toContain('kit-badge--danger');
    expect(screen.getByText('1–2 of 2')).toBeTruthy();
    expect(screen.getByRole('option', { name: 'alice' })).toBeTruthy();
  });

  it('shows the empty state when nothing matches', async () => {
    await renderAdmin('/admin/audit?q=zzz', server());
    expect(await screen.findByText('Nothing recorded')).toBeTruthy();
    expect(screen.getByText('0–0 of 0')).toBeTruthy();
  });

  it('returns to the first page when the kind changes on page 3', async () => {
    const entries = Array.from({ length: 140 }, (_unused, index) => entry(index));
    const { fetch, router, user } = await renderAdmin('/admin/audit?offset=100', server({ entries }));
    expect(await screen.findByText('101–140 of 140')).toBeTruthy();
    await user.selectOptions(screen.getByLabelText('Kind'), 'admin_action');
    await waitFor(() => expect(router.state.location.search).toBe('?kind=admin_action'));
    expect(router.state.historyAction).toBe('REPLACE');
    await waitFor(() =>
      expect(auditSearches(fetch.requests).at(-1)).toBe('?kind=admin_action&limit=50&offset=0'),
    );
  });

  it('applies the search on every keystroke, without waiting', async () => {
    const { fetch, user } = await renderAdmin('/admin/audit', server());
    await screen.findByText('1–2 of 2');
    await user.type(screen.getByLabelText('Search'), 'in 2');
    await waitFor(() =>
      expect(auditSearches(fetch.requests)).toEqual([
        '?limit=50&offset=0',
        '?q=i&limit=50&offset=0',
        '?q=in&limit=50&offset=0',
        '?q=in+&limit=50&offset=0',
        '?q=in+2&limit=50&offset=0',
      ]),
    );
    expect(await screen.findByText('1–1 of 1')).toBeTruthy();
  });

  it('pages forward and back, writing no offset for the first page', async () => {
    const entries = Array.from({ length: 60 }, (_unused, index) => entry(index));
    const { router, user } = await renderAdmin('/admin/audit?kind=login', server({ entries }));
    await user.click(await screen.findByRole('button', { name: 'Next' }));
    expect(await screen.findByText('51–60 of 60')).toBeTruthy();
    expect(router.state.location.search).toBe('?kind=login&offset=50');
    expect(screen.getByRole('button', { name: 'Next' })).toBeDisabled();
    await user.click(screen.getByRole('button', { name: 'Previous' }));
    expect(await screen.findByText('1–50 of 60')).toBeTruthy();
    expect(router.state.location.search).toBe('?kind=login');
  });

  it('opens an entry with its details as indented JSON', async () => {
    const { user } = await renderAdmin('/admin/audit', server());
    await user.click(await screen.findByText('Signed in 1'));
    const sheet = await screen.findByRole('dialog', { name: 'login' });
    expect(within(sheet).getByText('entry-1')).toBeTruthy();
    expect(sheet.querySelector('pre')!.textContent).toBe('{\n  "ip": "10.0.0.1",\n  "n": 1\n}');
  });

  it.each<[string, () => Promise<boolean>, string | null]>([
    ['saved: the toast follows', () => Promise.resolve(true), 'Export downloaded'],
    ['save dialog dismissed: nothing is claimed', () => Promise.resolve(false), null],
  ])('export %s, sending only the dates', async (_name, answer, success) => {
    const save = vi.spyOn(downloads, 'saveToFile').mockImplementation(answer);
    const { fetch, user } = await renderAdmin(
      '/admin/audit?user_id=u-1&kind=login&q=Signed&from=2026-03-01&to=2026-03-10',
      server(),
    );
    await screen.findByText('Signed in 1');
    await user.click(screen.getByRole('button', { name: 'Export JSONL' }));
    await waitFor(() => expect(save).toHaveBeenCalledOnce());
    expect(save.mock.calls[0]![1]).toMatch(/^veyrak-audit-\d{4}-\d{2}-\d{2}\.jsonl$/);
    const exported = fetch.requests.find((request) => request.url.includes('/admin/audit/export'))!;
    expect(new URL(exported.url).search).toBe('?from=2026-03-01&to=2026-03-10');
    await waitFor(() =>
      expect(screen.getByRole('button', { name: 'Export JSONL' })).not.toHaveAttribute('aria-busy'),
    );
    if (success) expect(toast.success).toHaveBeenCalledWith(success);
    else expect(toast.success).not.toHaveBeenCalled();
  });
});

describe('integrity card', () => {
  it.each<[string, () => unknown, string, string | null]>([
    [
      'intact',
      () => ({ ok: true, checked: 2, first_bad_id: null, last_hash: 'f00d' }),
      'Chain intact — 2 entries checked.',
      'f00d',
    ],
    [
      'one entry',
      () => ({ ok: true, checked: 1, first_bad_id: null, last_hash: null }),
      'Chain intact — 1 entry checked.',
      null,
    ],
    [
      'broken without an id',
      () => ({ ok: false, checked: 5, first_bad_id: null, last_hash: null }),
      'Chain broken at entry —, after 5 entries.',
      null,
    ],
    [
      'could not run',
      () => Response.json({ detail: 'Database busy' }, { status: 503 }),
      'Verification could not run',
      null,
    ],
  ])('%s', async (_name, verify, text, hash) => {
    const { user } = await renderAdmin('/admin/audit', server({ verify }));
    expect(await screen.findByText('Not verified in this session.')).toBeTruthy();
    await user.click(screen.getByRole('button', { name: 'Verify chain' }));
    expect(await screen.findByText(text)).toBeTruthy();
    if (hash) expect(screen.getByText(hash).tagName).toBe('CODE');
    if (text === 'Verification could not run')
      expect(toast.error).toHaveBeenCalledWith('Verification could not run', {
        description: 'Database busy',
      });
  });
});

describe('SIEM delivery', () => {
  const patches = (requests: readonly Request[]) => sentBodies(requests, 'PATCH', '/admin/settings');

  it.each<
    [
      string,
      (user: Awaited<ReturnType<typeof renderAdmin>>['user']) => Promise<void>,
      Record<string, unknown>,
    ]
  >([
    [
      'an edited URL with "Change" left empty sends the URL alone',
      async (user) => {
        await user.type(screen.getByLabelText('Syslog URL'), 'udp://10.0.0.7:514');
        await user.click(screen.getByRole('button', { name: 'Change' }));
      },
      { audit_syslog_url: 'udp://10.0.0.7:514' },
    ],
    [
      '"Clear" sends null',
      async (user) => {
        await user.click(screen.getByRole('button', { name: 'Clear' }));
      },
      { audit_hec_token: null },
    ],
    [
      'a typed token and the format',
      async (user) => {
        await user.selectOptions(screen.getByLabelText('Format'), 'cef');
        await user.click(screen.getByRole('button', { name: 'Change' }));
        await user.type(screen.getByLabelText('HEC token', { selector: 'input' }), 's3cret');
      },
      { audit_syslog_format: 'cef', audit_hec_token: 's3cret' },
    ],
  ])('%s', async (_name, change, body) => {
    const { fetch, user } = await renderAdmin('/admin/audit', server());
    const save = await screen.findByRole('button', { name: 'Save delivery' });
    expect(save).toBeDisabled();
    await screen.findByLabelText('Syslog URL');
    await change(user);
    await user.click(save);
    await waitFor(() => expect(toast.success).toHaveBeenCalledWith('Delivery settings saved'));
    expect(await patches(fetch.requests)).toEqual([body]);
    await waitFor(() => expect(screen.getByRole('button', { name: 'Save delivery' })).toBeDisabled());
    expect(screen.getByText('Stored')).toBeTruthy();
  });

  it('keeps "Save delivery" off after "Change" without typing', async () => {
    const { user } = await renderAdmin('/admin/audit', server());
    await user.click(await screen.findByRole('button', { name: 'Change' }));
    expect(screen.getByRole('button', { name: 'Save delivery' })).toBeDisabled();
  });

  it('keeps the edits when the save is refused', async () => {
    const { user } = await renderAdmin(
      '/admin/audit',
      server({ save: () => Response.json({ detail: 'Bad URL' }, { status: 400 }) }),
    );
    await user.type(await screen.findByLabelText('HEC URL'), 'ftp://x');
    await user.click(screen.getByRole('button', { name: 'Save delivery' }));
    await waitFor(() =>
      expect(toast.error).toHaveBeenCalledWith('Could not save the delivery settings', {
        description: 'Bad URL',
      }),
    );
    expect(screen.getByLabelText('HEC URL')).toHaveValue('ftp://x');
    expect(screen.getByRole('button', { name: 'Save delivery' })).toBeEnabled();
  });

  it.each<[string, SinkTestResult[], 'success' | 'error', string, string]>([
    ['no sink counts as sent', [], 'success', 'Test event sent', ''],
    [
      'one of two failing',
      [
        { name: 'syslog', ok: true },
        { name: 'hec', ok: false },
      ],
      'error',
      'Test event failed',
      'syslog: delivered · hec: failed',
    ],
  ])('sink test: %s', async (_name, test, tone, title, description) => {
    const { fetch, user } = await renderAdmin('/admin/audit', server({ test }));
    const statusReads = () =>
      fetch.requests.filter((request) => request.url.endsWith('/admin/audit/sinks/status')).length;
    await screen.findByText('No sink configured — entries stay in this Core only.');
    const before = statusReads();
    await user.click(screen.getByRole('button', { name: 'Send test event' }));
    await waitFor(() => expect(toast[tone]).toHaveBeenCalledWith(title, { description }));
    expect(await sentBodies(fetch.requests, 'POST', '/admin/audit/sinks/test')).toEqual([{}]);
    await waitFor(() => expect(statusReads()).toBe(before + 1));
  });

  it('shows each sink with its state and a dropped count in the danger tone', async () => {
    await renderAdmin(
      '/admin/audit',
      server({
        sinks: [
          { name: 'syslog', enabled: true, delivered: 1200, dropped: 3, last_error: 'connection refused' },
          { name: 'hec', enabled: false, delivered: 0, dropped: 0, last_error: null },
        ],
      }),
    );
    const table = await screen.findByRole('table', { name: 'Delivery status' });
    const syslog = within(table).getByText('syslog').closest('tr')!;
    expect(within(syslog).getByText('Enabled')).toBeTruthy();
    expect(within(syslog).getByText('3').className).toContain('admin-audit__dropped');
    const hec = within(table).getByText('hec').closest('tr')!;
    expect(within(hec).getByText('Disabled')).toBeTruthy();
    expect(within(hec).getByText('—')).toBeTruthy();
  });

  it('says so when no sink is configured', async () => {
    await renderAdmin('/admin/audit', server());
    expect(await screen.findByText('No sink configured — entries stay in this Core only.')).toBeTruthy();
  });
});

describe('user choices in the shared cache', () => {
  it('leave a legal hold on the Users page working after the audit log read them', async () => {
    const person = {
      id: 'u-1',
      username: 'alice',
      display_name: 'Alice',
      role: { id: 'member', name: 'Member', is_admin: false },
      department: null,
      is_active: true,
      last_login_at: null,
      legal_hold: false,
    };
    const { router, user } = await renderAdmin(
      '/admin/audit',
      routeAnswers({
        'GET /admin/audit': () => ({ items: [], total: 0 }),
        'GET /admin/users': () => ({ items: [person], total: 1 }),
        'POST /admin/users/u-1/legal-hold': () => new Response(null, { status: 204 }),
        'GET /admin/roles': () => ({ items: [] }),
        'GET /admin/departments': () => ({ items: [] }),
        'GET /admin/settings': () => SETTINGS,
        'GET /admin/audit/sinks/status': () => ({ sinks: [] }),
      }),
    );
    expect(await screen.findByRole('option', { name: 'alice' })).toBeTruthy();
    await router.navigate('/admin/users');
    await user.click(await screen.findByText('Alice'));
    const sheet = await screen.findByRole('dialog');
    await user.click(within(sheet).getByRole('switch', { name: /Legal hold/ }));
    await waitFor(() => expect(toast.success).toHaveBeenCalledWith('Legal hold placed'));
    expect(toast.error).not.toHaveBeenCalled();
  });
});
