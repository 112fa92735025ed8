import { QueryClientProvider } from '@tanstack/react-query';
import { act, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { toast } from '../../core/toast/toast';
import { installFakeFetch, type FakeFetch } from '../../core/api/fake_fetch';
import { createQueryClient } from '../../core/api/query_client';
import { setTestSession } from '../../core/api/test_session';
import { loadNamespaces } from '../../core/i18n/i18n';
import { ITEM_POLL_MS } from '../folder_tree/use_folder_tree';
import { DocumentTree } from './document_tree';
import { hitLocation } from './retrieval_check';
import { knowledgeRoutes } from './routes';

vi.mock('../../core/toast/toast', () => ({ toast: { message: vi.fn(), success: vi.fn(), error: vi.fn() } }));

// Typing and dialogs run slowly on the shared two-core machine.
vi.setConfig({ testTimeout: 20_000 });

beforeAll(() => loadNamespaces(['knowledge', 'viewer']));

const SERVER = 'http://127.0.0.1:8787';
const COLLECTION = {
  id: 'k1',
  name: 'Policies',
  description: '',
  status: 'ready',
  document_count: 2,
  chunk_count: 12345,
};

interface Fixture {
  folders: {
    id: string;
    parent_id: string | null;
    name: string;
    document_count: number;
    total_document_count: number;
  }[];
  documents: { id: string; folder_id: string | null; filename: string; size_bytes: number; status: string }[];
  hits?: unknown[];
  /** The collection as the list answers it, when it differs from the ready one. */
  collection?: Partial<typeof COLLECTION>;
  fail?: (request: Request) => Response | undefined;
}

/** A small fake of the knowledge endpoints over in-memory records. */
function serve(fixture: Fixture): FakeFetch {
  return installFakeFetch((request) => {
    const refused = fixture.fail?.(request);
    if (refused) return refused;
    const url = new URL(request.url);
    const path = url.pathname.replace('/api/v1', '');
    if (path === '/kb') return Response.json({ items: [{ ...COLLECTION, ...fixture.collection }] });
    if (path === '/kb/k1/folders') return Response.json({ items: fixture.folders });
    if (path === '/kb/k1/documents') {
      const folder = url.searchParams.get('folder_id') || null;
      return Response.json({ items: fixture.documents.filter((document) => document.folder_id === folder) });
    }
    if (path === '/kb/k1/search') return Response.json({ items: fixture.hits ?? [] });
    if (request.method === 'DELETE' && path.startsWith('/admin/kb/k1/folders/')) {
      return Response.json(
        url.searchParams.get('mode') === 'cascade'
          ? { deleted_folders: 2, deleted_documents: 5 }
          : { moved_folders: 1, moved_documents: 3 },
      );
    }
    if (request.method === 'POST' || request.method === 'PATCH') return Response.json({}, { status: 201 });
    return Response.json({ detail: 'Not found' }, { status: 404 });
  });
}

async function renderPage(path: string) {
  await setTestSession({ url: SERVER, token: 'token-1' });
  const router = createMemoryRouter([{ path: '/', children: knowledgeRoutes.frame ?? [] }], {
    initialEntries: [path],
  });
  render(
    <QueryClientProvider client={createQueryClient()}>
      <RouterProvider router={router} />
    </QueryClientProvider>,
  );
}

async function renderTree(editable: boolean) {
  await setTestSession({ url: SERVER, token: 'token-1' });
  render(
    <QueryClientProvider client={createQueryClient()}>
      <DocumentTree collectionId="k1" editable={editable} />
    </QueryClientProvider>,
  );
}

const FOLDERS: Fixture['folders'] = [
  { id: 'f-hr', parent_id: null, name: 'HR', document_count: 3, total_document_count: 5 },
  { id: 'f-old', parent_id: 'f-hr', name: 'Old', document_count: 2, total_document_count: 2 },
];
const DOCUMENTS: Fixture['documents'] = [
  { id: 'd1', folder_id: null, filename: 'guide.md', size_bytes: 1536, status: 'ready' },
  { id: 'd2', folder_id: null, filename: 'draft.pdf', size_bytes: 10, status: 'embedding' },
];

const paths = (fetch: FakeFetch, method: string) =>
  fetch.requests
    .filter((request) => request.method === method)
    .map(
      (request) => `${new URL(request.url).pathname.replace('/api/v1', '')}${new URL(request.url).search}`,
    );

describe('search', () => {
  it.each([
    ['Policies/HR/2024', 'a.pdf', 3, { label: '…/HR/2024 · p.3', title: 'Policies/HR/2024' }],
    ['HR', 'a.pdf', null, { label: 'a.pdf', title: 'a.pdf' }],
    ['', 'a.pdf', 0, { label: 'a.pdf · p.0', title: 'a.pdf' }],
    ['Policies/HR', 'a.pdf', null, { label: 'Policies/HR', title: 'Policies/HR' }],
  ])('the location of %s / %s, page %s', (path, filename, page, expected) => {
    expect(hitLocation({ path, filename, page }, (number) => `p.${number}`)).toEqual(expected);
  });

  it('sends nothing for a blank query, then shows hits in server order with three decimals', async () => {
    const fetch = serve({
      folders: [],
      documents: [],
      hits: [
        { document_id: 'd2', filename: 'b.md', path: '', page: null, score: 0.8, text: 'second best' },
        { document_id: 'd1', filename: 'a.pdf', path: 'HR', page: 2, score: 0.91234, text: 'first' },
      ],
    });
    const user = userEvent.setup();
    await renderPage('/knowledge/k1');
    const field = await screen.findByRole('textbox', { name: 'Retrieval check' });
    expect(await screen.findByRole('heading', { name: /Policies/ })).toBeInTheDocument();
    expect(field).toHaveAttribute('placeholder', 'Search Policies…');
    await user.type(field, '   {Enter}');
    expect(paths(fetch, 'POST')).toEqual([]);
    await user.type(field, ' remote work {Enter}');
    const hits = await screen.findAllByRole('listitem');
    expect(hits.map((hit) => hit.textContent)).toEqual(['b.md0.800second best', 'a.pdf · p.20.912first']);
    const search = fetch.requests.find((request) => request.method === 'POST');
    expect(await search?.json()).toEqual({ query: 'remote work', top_k: 8 });
  });

  it('names the query when nothing matched, and toasts a refused search', async () => {
    let searches = 0;
    serve({
      folders: [],
      documents: [],
      // The first search answers without hits, the second is refused.
      fail: (request) =>
        request.url.endsWith('/search') && ++searches === 2
          ? Response.json({ detail: 'You may not read this knowledge base.' }, { status: 403 })
          : undefined,
    });
    const user = userEvent.setup();
    await renderPage('/knowledge/k1');
    const field = await screen.findByRole('textbox', { name: 'Retrieval check' });
    await user.type(field, 'zebra{Enter}');
    expect(await screen.findByText('Nothing in this knowledge base matched “zebra”.')).toBeInTheDocument();
    await user.type(field, '{Enter}');
    await vi.waitFor(() =>
      expect(toast.error).toHaveBeenCalledWith('Search failed', {
        description: 'You may not read this knowledge base.',
      }),
    );
    expect(screen.queryByText('No matches')).not.toBeInTheDocument();
  });
});

describe('collection list', () => {
  it('shows a card with grouped chunk digits and the fallback description', async () => {
    serve({ folders: [], documents: [] });
    await renderPage('/knowledge');
    const card = await screen.findByText('Policies');
    const body = card.closest('.kb-card') as HTMLElement;
    expect(within(body).getByText('No description.')).toBeInTheDocument();
    expect(body.textContent).toContain('12,345 chunks');
  });
});

describe('collection header', () => {
  afterEach(() => vi.useRealTimers());

  const badge = () => screen.getByRole('heading', { level: 1 }).querySelector('.kb-status')?.textContent;

  it.each([
    ['the last document settles', { status: 'ready' }, [{ ...DOCUMENTS[1]!, status: 'ready' }], 'Ready'],
    ['a document fails', { status: 'ready' }, [{ ...DOCUMENTS[1]!, status: 'error' }], 'Ready'],
    [
      'another document arrives',
      { document_count: 3 },
      [DOCUMENTS[1]!, { id: 'd3', folder_id: null, filename: 'new.md', size_bytes: 1, status: 'queued' }],
      'Indexing',
    ],
  ])('asks for the collection again when %s', async (_, collection, documents, shown) => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const fixture: Fixture = {
      folders: [],
      documents: [DOCUMENTS[0]!, DOCUMENTS[1]!],
      collection: { status: 'indexing' },
    };
    const fetch = serve(fixture);
    await renderPage('/knowledge/k1');
    await screen.findByText('draft.pdf');
    expect(badge()).toBe('Indexing');
    const listed = () => paths(fetch, 'GET').filter((path) => path === '/kb').length;
    expect(listed()).toBe(1);

    fixture.documents = [DOCUMENTS[0]!, ...documents];
    fixture.collection = { status: 'indexing', ...collection };
    await act(() => vi.advanceTimersByTimeAsync(ITEM_POLL_MS));
    await vi.waitFor(() => expect(listed()).toBe(2));
    await vi.waitFor(() => expect(badge()).toBe(shown));
  });

  it('leaves the collection alone while documents are still in progress', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const fixture: Fixture = { folders: [], documents: DOCUMENTS, collection: { status: 'indexing' } };
    const fetch = serve(fixture);
    await renderPage('/knowledge/k1');
    await screen.findByText('draft.pdf');
    fixture.documents = [{ ...DOCUMENTS[1]!, status: 'embedding' }, { ...DOCUMENTS[0]! }];
    await act(() => vi.advanceTimersByTimeAsync(2 * ITEM_POLL_MS));
    const polls = paths(fetch, 'GET').filter((path) => path.startsWith('/kb/k1/documents'));
    expect(polls.length).toBeGreaterThanOrEqual(3);
    expect(paths(fetch, 'GET').filter((path) => path === '/kb')).toHaveLength(1);
    expect(badge()).toBe('Indexing');
  });
});

describe('collection header with work inside a collapsed folder', () => {
  afterEach(() => vi.useRealTimers());

  const badge = () => screen.getByRole('heading', { level: 1 }).querySelector('.kb-status')?.textContent;
  const hidden = { id: 'd9', folder_id: 'f-hr', filename: 'hidden.md', size_bytes: 5, status: 'parsing' };

  it.each([
    ['settles to ready', { status: 'ready' }, 'ready', 'Ready'],
    ['ends in an error that marks the collection', { status: 'error' }, 'error', 'Error'],
  ])(
    'asks for the collection until the hidden document %s, without opening the folder',
    async (_, settled, documentStatus, shown) => {
      vi.useFakeTimers({ shouldAdvanceTime: true });
      const fixture: Fixture = {
        folders: [FOLDERS[0]!],
        documents: [DOCUMENTS[0]!, hidden],
        collection: { status: 'indexing' },
      };
      const fetch = serve(fixture);
      await renderPage('/knowledge/k1');
      await screen.findByText('guide.md');
      expect(badge()).toBe('Indexing');
      const listed = () => paths(fetch, 'GET').filter((path) => path === '/kb').length;

      // Still at work: the collection is asked again each period.
      await act(() => vi.advanceTimersByTimeAsync(ITEM_POLL_MS));
      await vi.waitFor(() => expect(listed()).toBe(2));
      expect(badge()).toBe('Indexing');

      fixture.documents = [DOCUMENTS[0]!, { ...hidden, status: documentStatus }];
      fixture.collection = settled;
      await act(() => vi.advanceTimersByTimeAsync(ITEM_POLL_MS));
      await vi.waitFor(() => expect(badge()).toBe(shown));
      const settledAt = listed();
      await act(() => vi.advanceTimersByTimeAsync(2 * ITEM_POLL_MS));
      expect(listed()).toBe(settledAt);
      expect(paths(fetch, 'GET').filter((path) => path.includes('folder_id=f-hr'))).toEqual([]);
    },
  );

  it('does not ask for a ready collection again', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const fetch = serve({ folders: [FOLDERS[0]!], documents: [DOCUMENTS[0]!] });
    await renderPage('/knowledge/k1');
    await screen.findByText('guide.md');
    await act(() => vi.advanceTimersByTimeAsync(2 * ITEM_POLL_MS));
    expect(paths(fetch, 'GET').filter((path) => path === '/kb')).toHaveLength(1);
    expect(badge()).toBe('Ready');
  });
});

describe('document tree', () => {
  it('offers opening only for ready documents and no toolbar or dragging when read-only', async () => {
    serve({ folders: FOLDERS, documents: DOCUMENTS });
    await renderTree(false);
    const ready = (await screen.findByText('guide.md')).closest('[role="treeitem"]') as HTMLElement;
    const busy = screen.getByText('draft.pdf').closest('[role="treeitem"]') as HTMLElement;
    expect(ready).toHaveAttribute('title', 'Open guide.md');
    expect(ready).toHaveAttribute('tabindex', '0');
    expect(busy).toHaveAttribute('title', 'draft.pdf — a preview opens once processing has finished');
    expect(busy).not.toHaveAttribute('tabindex');
    expect(within(busy).queryByRole('button', { name: 'Open draft.pdf' })).toBeNull();
    expect(within(ready).getByText('1.5 KB')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Upload' })).toBeNull();
    expect(ready).not.toHaveAttribute('draggable');
    expect(screen.getByText('HR').closest('[role="treeitem"]')).toHaveTextContent('5');
  });

  it('creates a folder with Enter, and a blank name or Escape sends nothing', async () => {
    const fetch = serve({ folders: FOLDERS, documents: DOCUMENTS });
    const user = userEvent.setup();
    await renderTree(true);
    await screen.findByText('guide.md');
    await user.click(screen.getByRole('button', { name: 'New folder' }));
    await user.keyboard('   {Enter}');
    expect(screen.queryByRole('textbox', { name: 'Folder name' })).toBeNull();
    await user.click(screen.getByRole('button', { name: 'New folder' }));
    await user.keyboard('Drafts{Escape}');
    await user.click(screen.getByRole('button', { name: 'New folder in HR' }));
    await user.keyboard('Archive{Enter}');
    await vi.waitFor(() => expect(toast.success).toHaveBeenCalledWith('Folder created'));
    const created = fetch.requests.filter((request) => request.method === 'POST');
    expect(created).toHaveLength(1);
    expect(await created[0]?.json()).toEqual({ name: 'Archive', parent_id: 'f-hr' });
  });

  it('sends a dropped row as a move, and refuses a folder dropped on its own parent without a request', async () => {
    const fetch = serve({ folders: FOLDERS, documents: DOCUMENTS });
    await renderTree(true);
    const guide = (await screen.findByText('guide.md')).closest('[role="treeitem"]') as HTMLElement;
    const hr = screen.getByText('HR').closest('[role="treeitem"]') as HTMLElement;
    const drag = (source: HTMLElement, target: HTMLElement) => {
      const store = new Map<string, string>();
      const dataTransfer = {
        setData: (type: string, value: string) => store.set(type, value),
        getData: (type: string) => store.get(type) ?? '',
        get types() {
          return [...store.keys()];
        },
        effectAllowed: '',
        dropEffect: '',
      };
      fireEvent.dragStart(source, { dataTransfer });
      fireEvent.dragOver(target, { dataTransfer });
      fireEvent.drop(target, { dataTransfer });
      fireEvent.dragEnd(source, { dataTransfer });
    };
    drag(guide, hr);
    await vi.waitFor(() => expect(toast.success).toHaveBeenCalledWith('Moved'));
    const move = fetch.requests.find((request) => request.url.endsWith('/move'));
    expect(await move?.json()).toEqual({ folder_ids: [], document_ids: ['d1'], target_folder_id: 'f-hr' });
    // HR already sits at the top level; the tree's own area must not take the refused drop either.
    const tree = screen.getByRole('tree');
    const before = fetch.requests.length;
    drag(hr, screen.getByText('draft.pdf').closest('[role="treeitem"]') as HTMLElement);
    drag(hr, tree);
    expect(fetch.requests.slice(before).filter((request) => request.url.endsWith('/move'))).toEqual([]);
  });

  it.each([
    [
      'cascade',
      'The subfolders and 5 document(s) go with it — chunks and stored files included.',
      'Deleted 2 folder(s) and 5 document(s)',
    ],
    [
      'reparent',
      'Its subfolders and 3 document(s) move up to the parent; only this folder disappears.',
      'Folder deleted; 1 folder(s) and 3 document(s) moved up',
    ],
  ])('deletes a folder in %s mode with the counts of the answer', async (mode, hint, done) => {
    const fetch = serve({ folders: FOLDERS, documents: DOCUMENTS });
    const user = userEvent.setup();
    await renderTree(true);
    await screen.findByText('guide.md');
    await user.click(screen.getByRole('button', { name: 'Delete folder HR' }));
    const dialog = await screen.findByRole('dialog', { name: 'Delete “HR”?' });
    expect(within(dialog).getByRole('radio', { name: /Delete everything inside/ })).toBeChecked();
    if (mode === 'reparent')
      await user.click(within(dialog).getByRole('radio', { name: /Keep the contents/ }));
    expect(within(dialog).getByText(hint)).toBeInTheDocument();
    await user.click(within(dialog).getByRole('button', { name: 'Delete' }));
    await vi.waitFor(() => expect(toast.success).toHaveBeenCalledWith(done));
    expect(paths(fetch, 'DELETE')).toEqual([`/admin/kb/k1/folders/f-hr?mode=${mode}`]);
  });

  it('keeps Move disabled on the current parent and disables the folder’s own subtree', async () => {
    serve({ folders: FOLDERS, documents: DOCUMENTS });
    const user = userEvent.setup();
    await renderTree(true);
    await screen.findByText('guide.md');
    await user.click(screen.getByRole('button', { name: 'Move HR…' }));
    const dialog = await screen.findByRole('dialog', { name: 'Move to…' });
    const move = within(dialog).getByRole('button', { name: 'Move' });
    expect(move).toBeDisabled();
    const old = within(dialog).getByText('Old').closest('[role="treeitem"]') as HTMLElement;
    expect(old).toHaveAttribute('aria-disabled', 'true');
    await user.click(old);
    expect(move).toBeDisabled();
  });
});
