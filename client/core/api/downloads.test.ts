import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, type FakeHandler } from '../host/fake_bridge';
import { sessionStore } from '../session/session_store';
import { downloadExport, saveToFile } from './downloads';
import { errorText } from './errors';
import { installFakeFetch } from './fake_fetch';
import { setTestSession } from './test_session';

beforeEach(() => setTestSession({ url: 'https://core.test//', token: 'tok-1' }));
afterEach(() => vi.unstubAllGlobals());

describe('downloadExport', () => {
  it('always adds the prefix and sends only the token', async () => {
    const fetches = installFakeFetch(() => new Response('a,b\n1,2\n'));
    const bytes = await downloadExport('/api/v1/admin/usage/export', { format: 'csv', user: '', days: 7 });
    expect(new TextDecoder().decode(bytes)).toBe('a,b\n1,2\n');
    const request = fetches.only();
    expect(`${request.method} ${request.url}`).toBe(
      'GET https://core.test/api/v1/api/v1/admin/usage/export?format=csv&days=7',
    );
    expect([...request.headers]).toEqual([['authorization', 'Bearer tok-1']]);
  });

  it('sends no header without a token', async () => {
    await setTestSession({ url: 'https://core.test', token: null });
    const fetches = installFakeFetch(() => new Response(''));
    await downloadExport('/admin/audit/export');
    expect([...fetches.only().headers]).toEqual([]);
  });

  it.each([
    [401, 'Unauthorized', 'Export failed: 401 Unauthorized'],
    [500, 'Internal Server Error', 'Export failed: 500 Internal Server Error'],
    [404, '', 'Export failed: 404 '],
  ])('an answer %i is a plain error and keeps the session', async (status, statusText, message) => {
    installFakeFetch(() => new Response('{"detail":"ignored"}', { status, statusText }));
    const failure = await downloadExport('/admin/audit/export').catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(Error);
    expect((failure as Error).constructor).toBe(Error);
    expect(errorText(failure)).toBe(message);
    expect(sessionStore.getState().token).toBe('tok-1');
  });

  it('raises a failure without an answer as the platform raised it', async () => {
    const cause = new TypeError('Failed to fetch');
    installFakeFetch(() => Promise.reject(cause));
    await expect(downloadExport('/admin/audit/export')).rejects.toBe(cause);
  });
});

describe('saveToFile in a browser', () => {
  it('clicks a hidden download link and releases the address on the next turn', async () => {
    vi.useFakeTimers();
    try {
      const created: Blob[] = [];
      const createObjectURL = vi.fn((blob: Blob) => (created.push(blob), 'blob:veyrak/1'));
      const revokeObjectURL = vi.fn();
      vi.stubGlobal(
        'URL',
        class extends URL {
          static override createObjectURL = createObjectURL;
          static override revokeObjectURL = revokeObjectURL;
        },
      );
      const clicks: { href: string; download: string; hidden: boolean; inPage: boolean }[] = [];
      vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
        clicks.push({
          href: this.href,
          download: this.download,
          hidden: this.hidden === true,
          inPage: this.isConnected,
        });
      });

      await expect(saveToFile(new Uint8Array([1, 2, 3]), 'chat-data.zip')).resolves.toBe(true);

      expect(clicks).toEqual([
        { href: 'blob:veyrak/1', download: 'chat-data.zip', hidden: true, inPage: true },
      ]);
      expect(document.querySelectorAll('a')).toHaveLength(0);
      expect(new Uint8Array(await created[0]!.arrayBuffer())).toEqual(new Uint8Array([1, 2, 3]));
      expect(revokeObjectURL).not.toHaveBeenCalled();
      await vi.advanceTimersByTimeAsync(0);
      expect(revokeObjectURL).toHaveBeenCalledWith('blob:veyrak/1');
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('saveToFile in the desktop host', () => {
  it.each<[string, Uint8Array<ArrayBuffer> | ArrayBuffer]>([
    ['a byte view', new Uint8Array([7, 8])],
    ['a plain buffer', new Uint8Array([7, 8]).buffer],
  ])('writes %s to the path chosen in the save dialog', async (_name, input) => {
    const written: { path: unknown; bytes: Uint8Array | undefined }[] = [];
    const bridge = installFakeBridge({
      dialog_save: () => '/home/ann/report.csv',
      fs_write_file: (args, bytes) => void written.push({ path: args?.path, bytes }),
    });
    await expect(saveToFile(input, 'report.csv')).resolves.toBe(true);
    expect(bridge.calls).toEqual([
      { command: 'dialog_save', args: { default_name: 'report.csv' } },
      { command: 'fs_write_file', args: { path: '/home/ann/report.csv' } },
    ]);
    expect(written).toEqual([{ path: '/home/ann/report.csv', bytes: new Uint8Array([7, 8]) }]);
  });

  it('does nothing more when the dialog is cancelled', async () => {
    const bridge = installFakeBridge({ dialog_save: () => null, fs_write_file: () => null });
    await expect(saveToFile(new Uint8Array([1]), 'a.txt')).resolves.toBe(false);
    expect(bridge.calls.map((call) => call.command)).toEqual(['dialog_save']);
  });

  it.each<[string, Record<string, FakeHandler>]>([
    ['the dialog', { dialog_save: () => Promise.reject('dialog failed') }],
    ['the write', { dialog_save: () => '/tmp/a.txt', fs_write_file: () => Promise.reject('write refused') }],
  ])('a host failure in %s reaches the caller', async (_name, handlers) => {
    installFakeBridge(handlers);
    const failure = await saveToFile(new Uint8Array([1]), 'a.txt').catch((error: unknown) => error);
    expect(typeof failure).toBe('string');
    expect(errorText(failure)).toBe('Unexpected error');
  });
});
