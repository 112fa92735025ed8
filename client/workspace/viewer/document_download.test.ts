import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as downloads from '../../core/api/downloads';
import { installFakeFetch } from '../../core/api/fake_fetch';
import { setTestSession } from '../../core/api/test_session';
import { sessionStore } from '../../core/session/session_store';
import { downloadDocument } from './document_download';

const SERVER = 'http://core.test';
const RECORD = { kind: 'pdf', title: '', filename: 'Q1 report.pdf', download_url: '' };

beforeEach(() => setTestSession({ url: SERVER, token: 'tok' }));

describe('document download', () => {
  it.each<[string, string]>([
    ['/files/f1/download', `${SERVER}/api/v1/files/f1/download`],
    ['/api/v1/attachments/a%2F1/download', `${SERVER}/api/v1/attachments/a%2F1/download`],
  ])('reads the record, then saves the bytes of %j under the file name', async (downloadUrl, fetched) => {
    const save = vi.spyOn(downloads, 'saveToFile').mockResolvedValue(true);
    const fetch = installFakeFetch((request) =>
      request.url.includes('/preview/')
        ? Response.json({ ...RECORD, download_url: downloadUrl })
        : new Response(new Uint8Array([37, 80, 68, 70])),
    );
    await expect(downloadDocument({ source: 'documents', id: 'd/1 x' })).resolves.toBe(true);
    expect(fetch.requests.map((request) => request.url)).toEqual([
      `${SERVER}/api/v1/preview/documents/d%2F1%20x`,
      fetched,
    ]);
    expect(fetch.requests[1]!.headers.get('authorization')).toBe('Bearer tok');
    expect(save).toHaveBeenCalledWith(new Uint8Array([37, 80, 68, 70]), 'Q1 report.pdf');
  });

  it('saves nothing when the session changed while the bytes came', async () => {
    const save = vi.spyOn(downloads, 'saveToFile').mockResolvedValue(true);
    installFakeFetch((request) => {
      if (request.url.includes('/preview/'))
        return Response.json({ ...RECORD, download_url: '/files/f1/download' });
      sessionStore.setState({ token: 'someone-else' });
      return new Response('bytes');
    });
    await expect(downloadDocument({ source: 'files', id: 'f1' })).resolves.toBe(false);
    expect(save).not.toHaveBeenCalled();
  });

  it.each([
    ['saved', true],
    ['save dialog cancelled', false],
  ])('answers what the save answered: %s', async (_, saved) => {
    const save = vi.spyOn(downloads, 'saveToFile').mockResolvedValue(saved);
    installFakeFetch((request) =>
      request.url.includes('/preview/')
        ? Response.json({ ...RECORD, download_url: '/files/f1/download' })
        : new Response('bytes'),
    );
    await expect(downloadDocument({ source: 'files', id: 'f1' })).resolves.toBe(saved);
    expect(save).toHaveBeenCalledOnce();
  });

  it('fails when the file cannot be fetched', async () => {
    const save = vi.spyOn(downloads, 'saveToFile').mockResolvedValue(true);
    installFakeFetch((request) =>
      request.url.includes('/preview/')
        ? Response.json({ ...RECORD, download_url: '/files/f1/download' })
        : Response.json({ detail: 'File not found' }, { status: 404 }),
    );
    await expect(downloadDocument({ source: 'files', id: 'f1' })).rejects.toThrow('File not found');
    expect(save).not.toHaveBeenCalled();
  });
});
