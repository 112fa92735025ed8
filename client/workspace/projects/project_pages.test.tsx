import { QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { createMemoryRouter, RouterProvider, useParams } from 'react-router';
import { installFakeFetch, type FakeFetch } from '../../core/api/fake_fetch';
import { installFakeBridge, removeFakeBridge } from '../../core/host/fake_bridge';
import { createQueryClient } from '../../core/api/query_client';
import { setTestSession } from '../../core/api/test_session';
import { loadNamespaces } from '../../core/i18n/i18n';
import { uiStore } from '../../core/stores/ui_store';
import { toast } from '../../core/toast/toast';
import { chatStore } from '../../chat/conversations';
import { projectQuery, type Project } from './projects_api';
import { projectsRoutes } from './routes';

vi.mock('../../core/toast/toast', () => ({ toast: { message: vi.fn(), success: vi.fn(), error: vi.fn() } }));

// Typing and dialogs run slowly on the shared two-core machine.
vi.setConfig({ testTimeout: 20_000 });

beforeAll(() => loadNamespaces(['projects', 'chat', 'sidebar']));

const SERVER = 'http://127.0.0.1:8787';
const MEMBER = { username: 'ada', display_name: 'Ada', role: { id: 'r1', name: 'Member', is_admin: false } };
const ADMIN = { ...MEMBER, role: { id: 'r0', name: 'Administrator', is_admin: true } };

const project = (fields: Partial<Project> & { id: string; name: string }): Project => ({
  description: '',
  is_shared: false,
  department_id: null,
  file_count: 0,
  instructions: '',
  files: [],
  ...fields,
});

const PROJECTS: Project[] = [
  project({ id: 'p1', name: 'Basel III', description: 'Capital rules', file_count: 1 }),
  project({ id: 'p2', name: 'Ops', department_id: 'd1', file_count: 5 }),
];

interface Fixture {
  projects?: Project[];
  conversations?: { id: string; title: string; project_id: string | null; updated_at: string }[];
  files?: unknown[];
  answer?: (request: Request, path: string) => Response | undefined;
}

function serve(fixture: Fixture = {}): FakeFetch {
  const projects = fixture.projects ?? PROJECTS;
  return installFakeFetch((request) => {
    const url = new URL(request.url);
    const path = url.pathname.replace('/api/v1', '');
    const scripted = fixture.answer?.(request, path);
    if (scripted) return scripted;
    if (path === '/projects' && request.method === 'GET') return Response.json({ items: projects });
    const one = /^\/projects\/([^/]+)$/.exec(path);
    if (one && request.method === 'GET') {
      const found = projects.find((entry) => entry.id === decodeURIComponent(one[1]!));
      return found ? Response.json(found) : Response.json({ detail: 'Project not found' }, { status: 404 });
    }
    if (path.endsWith('/folders')) return Response.json({ items: [] });
    if (path.endsWith('/files')) return Response.json({ items: fixture.files ?? [] });
    if (path === '/admin/departments') return Response.json({ items: [{ id: 'd1', name: 'Risk' }] });
    if (path === '/conversations' && request.method === 'GET')
      return Response.json({ items: fixture.conversations ?? [] });
    if (path === '/skills')
      return Response.json({
        items: [
          { id: 's1', name: 'Writer', description: '', tool_names: [], source: 'custom', is_default: false },
          { id: 's2', name: 'Analyst', description: '', tool_names: [], source: 'custom', is_default: true },
        ],
      });
    if (path === '/models')
      return Response.json({
        items: [
          { id: 'm-off', healthy: false },
          { id: 'm-on', healthy: true },
        ],
      });
    if (request.method === 'POST' || request.method === 'PATCH' || request.method === 'DELETE')
      return Response.json({ id: 'new' }, { status: 201 });
    return Response.json({ detail: 'Not found' }, { status: 404 });
  });
}

function ChatStub() {
  return <p>chat {useParams().id}</p>;
}

async function renderAt(path: string, user: typeof MEMBER = MEMBER) {
  await setTestSession({ url: SERVER, token: 'token-1', user });
  const router = createMemoryRouter(
    [{ path: '/', children: [...(projectsRoutes.frame ?? []), { path: 'chat/:id', element: <ChatStub /> }] }],
    { initialEntries: [path] },
  );
  render(
    <QueryClientProvider client={createQueryClient()}>
      <RouterProvider router={router} />
    </QueryClientProvider>,
  );
  return router;
}

const sent = (fetch: FakeFetch, method: string, path: string) =>
  fetch.requests.filter(
    (request) => request.method === method && new URL(request.url).pathname === `/api/v1${path}`,
  );

beforeEach(() => {
  vi.clearAllMocks();
  uiStore.setState({ lastModel: null, lastSkillId: null });
});

describe('project list', () => {
  it('shows each card with its badge and file count, and opens it by click, Enter or Space', async () => {
    serve();
    const user = userEvent.setup();
    const router = await renderAt('/projects');
    const basel = await screen.findByRole('button', { name: 'Open Basel III' });
    expect(basel).toHaveTextContent('Basel III');
    expect(basel).toHaveTextContent('Personal');
    expect(basel).toHaveTextContent('1 file');
    const ops = screen.getByRole('button', { name: 'Open Ops' });
    expect(ops).toHaveTextContent('Shared');
    expect(ops).toHaveTextContent('5 files');

    for (const key of ['{Enter}', ' ']) {
      await router.navigate('/projects');
      const card = await screen.findByRole('button', { name: 'Open Ops' });
      card.focus();
      await user.keyboard(key);
      expect(router.state.location.pathname).toBe('/projects/p2');
    }
    await router.navigate('/projects');
    await user.click(await screen.findByRole('button', { name: 'Open Basel III' }));
    expect(router.state.location.pathname).toBe('/projects/p1');
  });

  it.each([
    [
      'a failed list',
      { answer: () => Response.json({ detail: 'down' }, { status: 403 }) },
      'Projects are unavailable right now.',
    ],
    ['no projects', { projects: [] }, 'No projects yet'],
  ])('%s', async (_name, fixture, text) => {
    serve(fixture);
    await renderAt('/projects');
    expect(await screen.findByText(text)).toBeInTheDocument();
  });
});

describe('create dialog', () => {
  it.each([
    [
      'a member: no sharing, the trimmed name and description',
      MEMBER,
      '  Rollout  ',
      ' why ',
      null,
      { name: 'Rollout', description: 'why' },
    ],
    [
      'an administrator sharing with a department',
      ADMIN,
      'Ops 2',
      '',
      'd1',
      { name: 'Ops 2', department_id: 'd1' },
    ],
    ['an administrator keeping it personal', ADMIN, 'Mine', '', '', { name: 'Mine' }],
  ])('%s', async (_name, account, name, description, department, body) => {
    const fetch = serve({
      answer: (request, path) =>
        path === '/projects' && request.method === 'POST'
          ? Response.json(project({ id: 'p9', name: 'x' }), { status: 201 })
          : undefined,
    });
    const user = userEvent.setup();
    const router = await renderAt('/projects', account);
    await user.click((await screen.findAllByRole('button', { name: 'New project' }))[0]!);
    const dialog = await screen.findByRole('dialog', { name: 'New project' });
    await vi.waitFor(() => expect(within(dialog).getByRole('textbox', { name: 'Name' })).toHaveFocus());
    const sharing = within(dialog).queryByRole('combobox', { name: 'Sharing' });
    if (department === null) {
      expect(sharing).toBeNull();
      expect(sent(fetch, 'GET', '/admin/departments')).toHaveLength(0);
    } else {
      await within(dialog).findByRole('option', { name: 'Shared with Risk' });
      expect(sharing).toHaveValue('');
      await user.selectOptions(sharing!, department);
    }
    await user.type(within(dialog).getByRole('textbox', { name: 'Name' }), name);
    if (description)
      await user.type(within(dialog).getByRole('textbox', { name: 'Description' }), description);
    await user.click(within(dialog).getByRole('button', { name: 'Create project' }));
    await vi.waitFor(() => expect(router.state.location.pathname).toBe('/projects/p9'));
    expect(await sent(fetch, 'POST', '/projects')[0]!.json()).toEqual(body);
    expect(toast.success).toHaveBeenCalledWith('Project created');
  });

  it('a blank name shows "Name" under the field and sends nothing; a refusal stays in the open dialog', async () => {
    const fetch = serve({
      answer: (request, path) =>
        path === '/projects' && request.method === 'POST'
          ? Response.json({ detail: 'A project with that name exists.' }, { status: 409 })
          : undefined,
    });
    const user = userEvent.setup();
    await renderAt('/projects');
    await user.click((await screen.findAllByRole('button', { name: 'New project' }))[0]!);
    const dialog = await screen.findByRole('dialog', { name: 'New project' });
    const field = within(dialog).getByRole('textbox', { name: 'Name' });
    await user.type(field, '   {Enter}');
    expect(field).toHaveAccessibleDescription('Name');
    expect(sent(fetch, 'POST', '/projects')).toHaveLength(0);
    await user.type(field, 'Basel{Enter}');
    await vi.waitFor(() => expect(field).toHaveAccessibleDescription('A project with that name exists.'));
    expect(screen.getByRole('dialog', { name: 'New project' })).toBeInTheDocument();
  });
});

describe('project page', () => {
  it('shows "Project not found" for a project it cannot read', async () => {
    serve();
    const user = userEvent.setup();
    const router = await renderAt('/projects/gone');
    expect(await screen.findByText('Project not found')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Back to projects' }));
    expect(router.state.location.pathname).toBe('/projects');
  });

  it('lists only its own conversations under Recents, newest first, with "New chat" for an empty title', async () => {
    serve({
      conversations: [
        { id: 'c1', title: 'Older', project_id: 'p1', updated_at: '2026-12-01T10:00:00Z' },
        { id: 'c2', title: 'Elsewhere', project_id: 'p2', updated_at: '2026-12-16T10:00:00Z' },
        { id: 'c3', title: '', project_id: 'p1', updated_at: '2026-12-15T10:00:00Z' },
      ],
    });
    await renderAt('/projects/p1');
    const recents = await screen.findByRole('region', { name: 'Recents' });
    const links = await within(recents).findAllByRole('link');
    expect(links.map((link) => [link.getAttribute('href'), link.getAttribute('title')])).toEqual([
      ['/chat/c3', 'New chat'],
      ['/chat/c1', 'Older'],
    ]);
  });

  it('starts a conversation in the project, hands the message over and opens it', async () => {
    uiStore.setState({ lastModel: 'gone', lastSkillId: null });
    const send = vi.fn(() => Promise.resolve());
    chatStore.setState({ send });
    const fetch = serve({
      answer: (request, path) =>
        path === '/conversations' && request.method === 'POST'
          ? Response.json({ id: 'c9' }, { status: 201 })
          : undefined,
    });
    const user = userEvent.setup();
    const router = await renderAt('/projects/p1');
    const field = await screen.findByRole('textbox', { name: /message/i });
    expect(field).toHaveAttribute('placeholder', 'Ask within this project…');
    await screen.findByRole('button', { name: 'Pick a model' });
    await vi.waitFor(() =>
      expect(screen.getByRole('button', { name: 'Pick a model' })).toHaveTextContent('m-on'),
    );
    await user.type(field, '  What changed?  {Enter}');
    await vi.waitFor(() => expect(router.state.location.pathname).toBe('/chat/c9'));
    expect(await sent(fetch, 'POST', '/conversations')[0]!.json()).toEqual({
      project_id: 'p1',
      skill_id: 's2',
      model: 'm-on',
    });
    expect(send).toHaveBeenCalledWith({
      conversationId: 'c9',
      content: 'What changed?',
      model: 'm-on',
      skillId: 's2',
      attachmentIds: [],
      attachmentNames: [],
    });
  });

  it('gives the text and the attachments back when the conversation cannot be created', async () => {
    const send = vi.fn(() => Promise.resolve());
    chatStore.setState({ send });
    const fetch = serve({
      answer: (request, path) => {
        if (path === '/attachments') return Response.json({ id: 'a1' }, { status: 201 });
        if (path === '/conversations' && request.method === 'POST')
          return Response.json({ detail: 'Too many conversations.' }, { status: 429 });
        return undefined;
      },
    });
    const user = userEvent.setup();
    await renderAt('/projects/p1');
    const field = await screen.findByRole('textbox', { name: /message/i });
    await user.upload(
      screen.getByLabelText('Attach files'),
      new File(['abc'], 'notes.md', { type: 'text/markdown' }),
    );
    const chip = (await screen.findByRole('button', { name: 'Remove notes.md' })).closest('li')!;
    await vi.waitFor(() => expect(chip).not.toHaveAttribute('aria-busy'));
    await user.type(field, 'Summarise{Enter}');
    await vi.waitFor(() => expect(toast.error).toHaveBeenCalledWith('Too many conversations.'));
    await vi.waitFor(() => expect(field).toHaveValue('Summarise'));
    expect(screen.getByRole('button', { name: 'Remove notes.md' })).toBeInTheDocument();
    expect(sent(fetch, 'POST', '/attachments')).toHaveLength(1);
    expect(send).not.toHaveBeenCalled();
  });

  it('saves the trimmed instructions only after a real change, and Cancel puts the saved text back', async () => {
    const fetch = serve({
      projects: [project({ id: 'p1', name: 'Basel III', instructions: 'Cite sources.' })],
    });
    const user = userEvent.setup();
    await renderAt('/projects/p1');
    const toggle = await screen.findByRole('button', { name: /Project instructions/ });
    expect(toggle).toHaveAttribute('aria-expanded', 'true');
    const area = screen.getByRole('textbox', { name: 'Project instructions' });
    const save = screen.getByRole('button', { name: 'Save' });
    const cancel = screen.getByRole('button', { name: 'Cancel' });
    expect(save).toBeDisabled();
    await user.type(area, '   ');
    expect(save).toBeDisabled();
    expect(cancel).toBeDisabled();
    await user.type(area, ' Be brief.  ');
    expect(save).toBeEnabled();
    await user.click(cancel);
    expect(area).toHaveValue('Cite sources.');
    await user.type(area, ' Be brief.  ');
    await user.click(save);
    await vi.waitFor(() => expect(toast.success).toHaveBeenCalledWith('Instructions saved'));
    expect(await sent(fetch, 'PATCH', '/projects/p1')[0]!.json()).toEqual({
      instructions: 'Cite sources. Be brief.',
    });
  });

  it('starts with the instructions closed and "No instructions yet." when there are none', async () => {
    serve();
    await renderAt('/projects/p1');
    const toggle = await screen.findByRole('button', { name: /Project instructions/ });
    expect(toggle).toHaveAttribute('aria-expanded', 'false');
    expect(toggle).toHaveTextContent('No instructions yet.');
    expect(screen.queryByRole('textbox', { name: 'Project instructions' })).toBeNull();
  });

  it('marks every file with a status dot named by status, size and reason, and asks before deleting one', async () => {
    const fetch = serve({
      files: [
        {
          id: 'f1',
          folder_id: null,
          filename: 'bad.pdf',
          size_bytes: 1536,
          status: 'error',
          error: 'no text layer',
        },
        { id: 'f2', folder_id: null, filename: 'ok.md', size_bytes: 20, status: 'ready' },
      ],
    });
    const user = userEvent.setup();
    await renderAt('/projects/p1');
    expect(await screen.findByRole('img', { name: 'Error · 1.5 KB — no text layer' })).toBeInTheDocument();
    expect(screen.getByRole('img', { name: 'Ready · 20 B' })).toBeInTheDocument();
    const row = screen.getByText('bad.pdf').closest('[role="treeitem"]') as HTMLElement;
    expect(row).toHaveAttribute('title', 'bad.pdf · 1.5 KB');
    expect(row).toHaveAttribute('draggable', 'true');
    fireEvent.click(within(row).getByRole('button', { name: 'Delete bad.pdf' }));
    const dialog = await screen.findByRole('dialog', { name: 'Delete file' });
    expect(dialog).toHaveAccessibleDescription('Remove "bad.pdf" from this project?');
    await user.click(within(dialog).getByRole('button', { name: 'Delete' }));
    await vi.waitFor(() => expect(toast.success).toHaveBeenCalledWith('File removed'));
    expect(sent(fetch, 'DELETE', '/projects/p1/files/f1')).toHaveLength(1);
  });
});

describe('files dropped in the desktop host', () => {
  afterEach(() => {
    removeFakeBridge();
    Reflect.deleteProperty(document, 'elementFromPoint');
  });

  // The host reports a drop as paths and a position; the row under the position takes the files.
  it.each([
    ['a folder row', (): Element => screen.getByText('Specs'), 'fo1'],
    ['a file row at the top level', (): Element => screen.getByText('ok.md'), null],
    ['the panel outside the tree', (): Element => document.body, undefined],
  ])('on %s', async (_where, elementUnder, target) => {
    const fetch = serve({
      files: [{ id: 'f2', folder_id: null, filename: 'ok.md', size_bytes: 20, status: 'ready' }],
      answer: (request, path) => {
        if (path === '/projects/p1/folders')
          return Response.json({
            items: [{ id: 'fo1', name: 'Specs', parent_id: null, file_count: 0, total_file_count: 0 }],
          });
        // The folder holds nothing; the top level's list is the fixture's.
        if (new URL(request.url).searchParams.has('folder_id')) return Response.json({ items: [] });
        if (path === '/ingest/limits')
          return Response.json({
            skip_dirs: [],
            skip_globs: [],
            binary_extensions: [],
            max_depth: 9,
            max_file_bytes: 1_000_000,
          });
        if (path === '/projects/p1/files' && request.method === 'POST')
          return Response.json({ created: 1, items: [{ filename: 'notes.md', status: 'queued' }] });
        return undefined;
      },
    });
    const bridge = installFakeBridge({
      fs_read_file: (args) =>
        args?.path === '/home/u/notes.md'
          ? new Uint8Array([35, 32, 110, 111, 116, 101, 115])
          : Promise.reject('cannot read the file: Is a directory'),
    });
    const listen = vi.spyOn(window.__VEYRAK_HOST__!, 'listen');
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    await renderAt('/projects/p1');
    await screen.findByText('Specs');
    Object.defineProperty(document, 'elementFromPoint', { configurable: true, value: () => elementUnder() });
    await vi.waitFor(() => expect(listen).toHaveBeenCalledWith('drag-drop', expect.any(Function)));

    bridge.emit('drag-drop', {
      type: 'drop',
      paths: ['/home/u/notes.md', '/home/u/drafts'],
      position: { x: 40, y: 120 },
    });

    if (target === undefined) {
      await new Promise((resolve) => setTimeout(resolve, 50));
      expect(bridge.calls.filter((call) => call.command === 'fs_read_file')).toHaveLength(0);
      expect(sent(fetch, 'POST', '/projects/p1/files')).toHaveLength(0);
      return;
    }
    await vi.waitFor(() => expect(sent(fetch, 'POST', '/projects/p1/files')).toHaveLength(1));
    const form = fetch.forms.get(sent(fetch, 'POST', '/projects/p1/files')[0]!)!;
    expect((form.getAll('files[]') as File[]).map((file) => file.name)).toEqual(['notes.md']);
    expect(form.getAll('paths[]')).toEqual(['notes.md']);
    expect(form.get('root_folder_id')).toBe(target);
    expect(toast.error).toHaveBeenCalledWith(expect.stringContaining('drafts'));
  });
});

describe('project polling', () => {
  const file = (status: string) => ({ id: 'f', folder_id: null, filename: 'a', size_bytes: 1, status });
  it.each([
    ['a file queued', [file('ready'), file('queued')], 3000],
    ['a file embedding', [file('embedding')], 3000],
    ['every file settled', [file('ready'), file('error'), file('skipped')], false],
    ['no files', [], false],
  ])('%s: %s', (_name, files, expected) => {
    const interval = projectQuery('p1').refetchInterval as (query: unknown) => number | false;
    expect(
      interval({ state: { data: project({ id: 'p1', name: 'x', files: files as Project['files'] }) } }),
    ).toBe(expected);
  });
});
