import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge } from '../host/fake_bridge';
import { documentOverlayStore } from './document_overlay_store';
import { openDocument, viewerWindowLabel, WINDOW_REPORT_WAIT_MS } from './open_document';

afterEach(() => {
  vi.useRealTimers();
  documentOverlayStore.getState().close();
});

describe('viewer window label', () => {
  it.each([
    [{ source: 'files', id: 'abc-123' }, 'viewer-files-abc-123'],
    [{ source: 'project-files', id: 'a/b:c_d' }, 'viewer-project-files-a/b:c_d'],
    [{ source: 'documents', id: 'my file.pdf?x=1#y' }, 'viewer-documents-my_file_pdf_x_1_y'],
    [{ source: 'attachments', id: 'Файл ծ' }, 'viewer-attachments-______'],
    [{ source: 'files', id: '"><script>' }, 'viewer-files-___script_'],
  ])('%j → %s', (reference, label) => {
    expect(viewerWindowLabel(reference)).toBe(label);
  });
});

const CREATE_ARGS = {
  label: 'viewer-files-f_1',
  url: 'index.html#/viewer/files/f%201',
  title: 'Report.pdf',
  width: 1100,
  height: 800,
  min_width: 520,
  min_height: 400,
  center: true,
  resizable: true,
  file_drop: false,
};

describe('opening a document in the desktop host', () => {
  it('focuses the window that already shows the document and makes no second one', async () => {
    const bridge = installFakeBridge({
      window_list: () => ['main', 'viewer-files-f_1'],
      window_focus: () => null,
    });
    await openDocument({ source: 'files', id: 'f 1', title: 'Report.pdf' }, 'Document');
    expect(bridge.calls.map((call) => call.command)).toEqual(['window_list', 'window_focus']);
    expect(bridge.calls[1]!.args).toEqual({ label: 'viewer-files-f_1' });
  });

  it('creates a window and waits until the host reports it', async () => {
    const bridge = installFakeBridge({ window_list: () => ['main'], window_create: () => null });
    let done = false;
    const opening = openDocument({ source: 'files', id: 'f 1', title: '  Report.pdf ' }, 'Document').then(
      () => (done = true),
    );
    await vi.waitFor(() => expect(bridge.calls.at(-1)?.command).toBe('window_create'));
    expect(bridge.calls.at(-1)!.args).toEqual(CREATE_ARGS);
    await Promise.resolve();
    expect(done).toBe(false);
    bridge.emit('window-created', { label: 'viewer-files-other' });
    await Promise.resolve();
    expect(done).toBe(false);
    bridge.emit('window-created', { label: 'viewer-files-f_1' });
    await opening;
    expect(done).toBe(true);
  });

  it.each([
    [{ label: 'viewer-files-f_1', error: 'no display' }, 'no display'],
    [{ label: 'viewer-files-f_1' }, 'Cannot open the window'],
    [{ label: 'viewer-files-f_1', error: '' }, 'Cannot open the window'],
  ])('fails with the text of the host report %j', async (report, text) => {
    const bridge = installFakeBridge({ window_list: () => [], window_create: () => null });
    const opening = openDocument({ source: 'files', id: 'f 1' }, 'Document');
    await vi.waitFor(() => expect(bridge.calls.at(-1)?.command).toBe('window_create'));
    expect(bridge.calls.at(-1)!.args).toMatchObject({ title: 'Document' });
    bridge.emit('window-error', report);
    await expect(opening).rejects.toBe(text);
  });

  it('stops waiting without an error when the host reports nothing', async () => {
    vi.useFakeTimers();
    const bridge = installFakeBridge({ window_list: () => [], window_create: () => null });
    let done = false;
    const opening = openDocument({ source: 'files', id: 'x' }, 'Document').then(() => (done = true));
    await vi.advanceTimersByTimeAsync(1);
    expect(bridge.calls.at(-1)?.command).toBe('window_create');
    await vi.advanceTimersByTimeAsync(WINDOW_REPORT_WAIT_MS - 10);
    expect(done).toBe(false);
    await vi.advanceTimersByTimeAsync(10);
    await opening;
    expect(done).toBe(true);
  });
});

describe('opening a document in a browser', () => {
  it('puts the reference into the document overlay', async () => {
    await openDocument({ source: 'documents', id: 'd1', title: 'Policy' }, 'Document');
    expect(documentOverlayStore.getState().ref).toEqual({ source: 'documents', id: 'd1', title: 'Policy' });
  });
});
