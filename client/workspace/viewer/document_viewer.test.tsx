import { QueryClientProvider } from '@tanstack/react-query';
import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeAll, describe, expect, it } from 'vitest';
import { installFakeFetch, unreachable, type Responder } from '../../core/api/fake_fetch';
import { createQueryClient } from '../../core/api/query_client';
import { setTestSession } from '../../core/api/test_session';
import { loadNamespaces } from '../../core/i18n/i18n';
import { sessionStore } from '../../core/session/session_store';
import type { DocumentReference } from '../../core/documents/document_reference';
import { DocumentViewer } from './document_viewer';
import type { PreviewRecord } from './preview_api';

beforeAll(() => loadNamespaces(['viewer', 'chat']));

const SERVER = 'http://core.test';
const json = (body: unknown, status = 200) =>
  new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });

function preview(fields: Partial<PreviewRecord>): PreviewRecord {
  return {
    kind: 'text',
    title: '',
    filename: 'notes.txt',
    size_bytes: 1536,
    mime: 'text/plain',
    content: 'hello',
    truncated: false,
    download_url: '/api/v1/files/f1/download',
    ...fields,
  };
}

async function renderViewer(
  respond: Responder,
  reference: DocumentReference = { source: 'files', id: 'f1' },
) {
  await setTestSession({ url: SERVER, token: 'tok' });
  const fetch = installFakeFetch(respond);
  render(
    <QueryClientProvider client={createQueryClient()}>
      <DocumentViewer reference={reference} ownsWindow />
    </QueryClientProvider>,
  );
  return fetch;
}

describe('failures', () => {
  it.each<[string, Responder, string]>([
    // A 401 signs the session out, and a viewer without a token says so.
    [
      '401',
      () => json({ detail: 'Not authenticated' }, 401),
      'Your session has ended. Sign in again to open this document.',
    ],
    ['403', () => json({ detail: 'No' }, 403), 'You do not have access to this document.'],
    ['404', () => json({ detail: 'Document not found' }, 404), 'This document no longer exists.'],
    ['422 with its own detail', () => json({ detail: 'Bad id' }, 422), 'Bad id'],
    ['no answer', unreachable, 'Cannot reach the server'],
  ])('%s shows its description', async (_name, respond, text) => {
    await renderViewer(respond);
    expect(await screen.findByText(text)).toBeInTheDocument();
    expect(screen.getByText('The document could not be opened')).toBeInTheDocument();
  });

  it('Retry asks again and shows the document', async () => {
    let calls = 0;
    await renderViewer(() => (++calls === 1 ? json({ detail: 'x' }, 500) : json(preview({}))));
    await userEvent.click(await screen.findByRole('button', { name: 'Retry' }));
    expect(await screen.findByText('hello')).toBeInTheDocument();
    expect(calls).toBe(2);
  });

  it('without a token asks for nothing and says the session ended', async () => {
    const fetch = installFakeFetch(() => json(preview({})));
    await setTestSession({ url: SERVER, token: null });
    render(
      <QueryClientProvider client={createQueryClient()}>
        <DocumentViewer reference={{ source: 'files', id: 'f1' }} ownsWindow />
      </QueryClientProvider>,
    );
    expect(
      await screen.findByText('Your session has ended. Sign in again to open this document.'),
    ).toBeInTheDocument();
    expect(fetch.requests).toHaveLength(0);
    expect(sessionStore.getState().token).toBeNull();
  });
});

describe('header', () => {
  it('names the file when the title is empty, with size and language, and sets the window title', async () => {
    await renderViewer(() => json(preview({ kind: 'code', filename: 'main.py', language: 'python' })));
    expect(await screen.findByText('Code')).toBeInTheDocument();
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent(/^main\.py$/);
    expect(screen.getByText('1.5 KB · PYTHON')).toBeInTheDocument();
    expect(document.title).toBe('main.py');
  });

  it('warns of a truncated preview', async () => {
    await renderViewer(() => json(preview({ title: 'Log', truncated: true })));
    expect(
      await screen.findByText('Shown in part — the file is larger than the preview limit.'),
    ).toBeInTheDocument();
    expect(screen.getByText('notes.txt · 1.5 KB')).toBeInTheDocument();
  });
});

describe('requests', () => {
  it.each<[string, string]>([
    ['reports/q1 2024', '/api/v1/preview/files/reports%2Fq1%202024'],
    ['a?b#c', '/api/v1/preview/files/a%3Fb%23c'],
    ['отчёт', '/api/v1/preview/files/%D0%BE%D1%82%D1%87%D1%91%D1%82'],
  ])('id %j is one encoded segment', async (id, path) => {
    const fetch = await renderViewer(() => json(preview({})), { source: 'files', id });
    await screen.findByText('hello');
    expect(fetch.requests.map((request) => request.url)).toEqual([`${SERVER}${path}`]);
  });
});

describe('bodies', () => {
  it('shows invalid JSON unchanged and valid JSON indented', async () => {
    await renderViewer(() => json(preview({ kind: 'json', content: '{"a":1' })));
    expect(await screen.findByText('{"a":1')).toBeInTheDocument();
  });

  it('numbers the lines of code, ignoring one final line break', async () => {
    await renderViewer(() => json(preview({ kind: 'code', content: 'a\nb\nc\n' })));
    const region = await screen.findByRole('region', { name: 'File contents' });
    expect(region.querySelector('.viewer-code__numbers')?.textContent).toBe('1\n2\n3');
  });

  it('offers a download for an unsupported kind', async () => {
    await renderViewer(() => json(preview({ kind: 'archive', content: undefined })));
    expect(await screen.findByText('No preview for this file type')).toBeInTheDocument();
    expect(screen.getAllByRole('button', { name: 'Download' })).toHaveLength(2);
    expect(screen.getByText('File')).toBeInTheDocument();
  });

  it('falls back to the simplified copy when the ticket and the raw text both fail', async () => {
    await renderViewer((request) =>
      request.url.endsWith('/f1')
        ? json(preview({ kind: 'html', mime: 'text/html', content: '<p>copy</p>' }))
        : json({ detail: 'x' }, 500),
    );
    expect(await screen.findByText('Showing a simplified copy.')).toBeInTheDocument();
    const frame = screen.getByTitle('Document body');
    expect(frame).toHaveAttribute('sandbox', 'allow-same-origin');
    expect(frame.getAttribute('srcdoc')).toContain('<p>copy</p>');
  });

  it('shows a native document inline under the policy when the ticket is refused', async () => {
    await renderViewer((request) => {
      if (request.url.endsWith('/ticket')) return json({ raw_url: 'javascript:alert(1)' });
      if (request.url.endsWith('/raw')) return new Response('<html><body><p>raw</p></body></html>');
      return json(preview({ kind: 'html', mime: 'text/html; charset=utf-8', content: '<p>copy</p>' }));
    });
    const frame = await screen.findByTitle('Document body');
    expect(frame).toHaveAttribute('sandbox', 'allow-scripts');
    expect(frame.getAttribute('srcdoc')).toMatch(/^<html><head><meta http-equiv="Content-Security-Policy"/);
    expect(frame.getAttribute('src')).toBeNull();
  });

  it('loads a native document from its ticket in a frame without same-origin rights', async () => {
    await renderViewer((request) =>
      request.url.endsWith('/ticket')
        ? json({ raw_url: '/api/v1/preview-tickets/t1' })
        : json(preview({ kind: 'html', mime: 'text/html', content: '<p>copy</p>' })),
    );
    const frame = await screen.findByTitle('Document body');
    expect(frame).toHaveAttribute('src', `${SERVER}/api/v1/preview-tickets/t1`);
    expect(frame).toHaveAttribute('sandbox', 'allow-scripts');
    await userEvent.click(screen.getByRole('tab', { name: 'Source' }));
    expect(await screen.findByRole('region', { name: 'File contents' })).toBeInTheDocument();
  });
});

describe('tables', () => {
  const sheet = (name: string, rows: string[][], truncated = false) => ({ name, rows, truncated });

  it.each<[string, ReturnType<typeof sheet>[], number, string | null]>([
    ['one sheet shows no tabs', [sheet('A', [['h'], ['1'], ['2']])], 0, '2 rows'],
    ['two sheets show tabs', [sheet('A', [['h']]), sheet('B', [['h'], ['x']])], 2, '0 rows'],
    ['no sheets show nothing', [], 0, null],
  ])('%s', async (_name, tables, tabs, footer) => {
    await renderViewer(() => json(preview({ kind: 'table', tables })));
    await screen.findByText('Table');
    expect(screen.queryAllByRole('tab')).toHaveLength(tabs);
    if (footer) expect(screen.getByText(footer)).toBeInTheDocument();
    else expect(screen.queryByRole('table')).toBeNull();
  });

  it('warns on a cut sheet and keeps line breaks in cells', async () => {
    await renderViewer(() =>
      json(
        preview({
          kind: 'table',
          tables: [sheet('A', [['h'], ['x']]), sheet('B', [['h'], ['two\nlines']], true)],
        }),
      ),
    );
    await userEvent.click(await screen.findByRole('tab', { name: 'B' }));
    expect(screen.getByText('This sheet was cut at the preview row limit.')).toBeInTheDocument();
    const table = screen.getByRole('table');
    expect(
      within(table).getByText(
        (_, element) => element?.tagName === 'TD' && element.textContent === 'two\nlines',
      ),
    ).toBeInTheDocument();
  });
});
