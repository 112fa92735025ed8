import { afterEach, describe, expect, it } from 'vitest';
import { installFakeBridge, removeFakeBridge, type FakeHandler } from './fake_bridge';
import { loadHostService } from './host_services';
import { readClipboardImage } from './clipboard';
import { saveDialog } from './dialog';
import { emit, emitTo, onDragDrop, type DragDropEvent } from './event';
import { openFile, readFile, writeFile } from './fs';
import { imageFromBytes, imageFromPath } from './image';
import { openUrl } from './opener';
import { listWebviews, toggleDevtools, webviewBounds } from './webview';
import { createWebviewWindow } from './webview_window';
import { centerWindow, closeWindow, focusWindow, getWindow, listWindows, setWindowTitle } from './window';

afterEach(removeFakeBridge);

const bytes = new Uint8Array([0, 1, 255]);

describe('host service wrappers', () => {
  it.each([
    ['save dialog', () => saveDialog('report.csv'), 'dialog_save', { default_name: 'report.csv' }],
    [
      'write file',
      () => writeFile('/home/u/a.txt', bytes),
      'fs_write_file',
      { path: '/home/u/a.txt' },
      bytes,
    ],
    ['image from path', () => imageFromPath('/tmp/a.png'), 'image_from_path', { path: '/tmp/a.png' }],
    ['image from bytes', () => imageFromBytes(bytes), 'image_from_bytes', {}, bytes],
    ['opener', () => openUrl('https://example.com'), 'opener_open_url', { url: 'https://example.com' }],
    ['emit', () => emit('refresh', { n: 1 }), 'event_emit', { event: 'refresh', payload: { n: 1 } }],
    [
      'emit to',
      () => emitTo('viewer-1', 'refresh', null),
      'event_emit_to',
      { target: 'viewer-1', event: 'refresh', payload: null },
    ],
    ['window list', () => listWindows(), 'window_list', undefined],
    ['window of caller', () => getWindow(), 'window_get', {}],
    ['window by label', () => getWindow('viewer-2'), 'window_get', { label: 'viewer-2' }],
    [
      'title',
      () => setWindowTitle('Отчёт · Հաշվետվություն'),
      'window_set_title',
      { title: 'Отчёт · Հաշվետվություն' },
    ],
    ['center', () => centerWindow(), 'window_center', undefined],
    ['close', () => closeWindow(), 'window_close', undefined],
    ['focus', () => focusWindow('main'), 'window_focus', { label: 'main' }],
    ['web views', () => listWebviews(), 'webview_list', undefined],
    ['bounds', () => webviewBounds(), 'webview_bounds', {}],
    ['devtools', () => toggleDevtools(), 'webview_toggle_devtools', undefined],
  ] as const)('%s sends %s', async (_name, call, command, args, sent?: Uint8Array) => {
    const received: (Uint8Array | undefined)[] = [];
    const answer: FakeHandler = (_args, raw) => {
      received.push(raw);
      return command.startsWith('image_from') ? { rid: 1, width: 1, height: 1 } : null;
    };
    const bridge = installFakeBridge({ [command]: answer });
    await call();
    expect(bridge.calls).toEqual([{ command, args }]);
    expect(received).toEqual([sent]);
  });

  it('answers the dialog path, or null when cancelled', async () => {
    let chosen: string | null = '/home/u/report.csv';
    installFakeBridge({ dialog_save: () => chosen });
    await expect(saveDialog('report.csv')).resolves.toBe('/home/u/report.csv');
    chosen = null;
    await expect(saveDialog('report.csv')).resolves.toBeNull();
  });

  it.each([
    ['read outside the scope', () => readFile('/etc/passwd'), 'fs_read_file'],
    ['write to an unchosen path', () => writeFile('/home/u/x', bytes), 'fs_write_file'],
    ['open a file: address', () => openUrl('file:///etc/passwd'), 'opener_open_url'],
  ])('passes the host refusal of "%s" through as its text', async (_name, call, command) => {
    installFakeBridge({
      [command]: () => Promise.reject('the path is outside the allowed file scope'),
    });
    await expect(call()).rejects.toBe('the path is outside the allowed file scope');
  });

  it('reads file bytes and refuses a JSON answer where bytes were expected', async () => {
    installFakeBridge({ fs_read_file: () => bytes });
    await expect(readFile('/home/u/a')).resolves.toEqual(bytes);
    installFakeBridge({ fs_read_file: () => ({ bytes: [0, 1] }) });
    await expect(readFile('/home/u/a')).rejects.toBe('unexpected answer to fs_read_file');
  });

  it('writes an open file in pieces through its handle and closes it', async () => {
    const written: (Uint8Array | undefined)[] = [];
    const bridge = installFakeBridge({
      fs_open: () => ({ rid: 7 }),
      fs_write: (_args, raw) => void written.push(raw),
      fs_close: () => null,
    });
    const file = await openFile('/home/u/out.bin');
    await file.write(bytes);
    await file.write(new Uint8Array([9]));
    await file.close();
    expect(bridge.calls).toEqual([
      { command: 'fs_open', args: { path: '/home/u/out.bin' } },
      { command: 'fs_write', args: { rid: 7 } },
      { command: 'fs_write', args: { rid: 7 } },
      { command: 'fs_close', args: { rid: 7 } },
    ]);
    expect(written).toEqual([bytes, new Uint8Array([9])]);
  });

  it('reads a clipboard image, its pixels and releases it; no image gives null', async () => {
    let handle: unknown = { rid: 3, width: 2, height: 1 };
    const pixels = new Uint8Array(8).fill(200);
    const bridge = installFakeBridge({
      clipboard_read_image: () => handle,
      image_rgba: () => pixels,
      resource_close: () => null,
    });
    const image = await readClipboardImage();
    expect([image?.width, image?.height]).toEqual([2, 1]);
    await expect(image!.rgba()).resolves.toEqual(pixels);
    await image!.close();
    expect(bridge.calls.slice(1)).toEqual([
      { command: 'image_rgba', args: { rid: 3 } },
      { command: 'resource_close', args: { rid: 3 } },
    ]);
    handle = null;
    await expect(readClipboardImage()).resolves.toBeNull();
  });
});

describe('file drops', () => {
  it.each<[string, unknown, DragDropEvent | null]>([
    [
      'drop',
      { type: 'drop', paths: ['/home/u/a b.pdf'], position: { x: 10, y: 20 } },
      { type: 'drop', paths: ['/home/u/a b.pdf'], position: { x: 10, y: 20 } },
    ],
    [
      'over without paths',
      { type: 'over', position: { x: 1, y: 2 } },
      { type: 'over', paths: [], position: { x: 1, y: 2 } },
    ],
    [
      'non-text paths dropped',
      { type: 'enter', paths: ['/a', 5, null], position: { x: 0, y: 0 } },
      { type: 'enter', paths: ['/a'], position: { x: 0, y: 0 } },
    ],
    ['unknown type', { type: 'hover', paths: [], position: { x: 0, y: 0 } }, null],
    ['null payload', null, null],
  ])('delivers %s', async (_name, payload, expected) => {
    const bridge = installFakeBridge();
    const seen: DragDropEvent[] = [];
    const stop = await onDragDrop((event) => seen.push(event));
    bridge.emit('drag-drop', payload);
    stop();
    bridge.emit('drag-drop', payload);
    expect(seen).toEqual(expected ? [expected] : []);
  });
});

describe('document windows', () => {
  const options = {
    label: 'viewer-doc-1',
    url: 'index.html#/viewer/documents/1',
    title: 'Doc',
    width: 900,
    height: 700,
  };

  it('sends the window request and resolves once its window-created event arrives', async () => {
    const bridge = installFakeBridge({
      window_create: () => {
        queueMicrotask(() => {
          bridge.emit('window-created', { label: 'viewer-other' });
          bridge.emit('window-created', { label: 'viewer-doc-1' });
        });
        return null;
      },
    });
    await createWebviewWindow(options);
    expect(bridge.calls).toEqual([
      {
        command: 'window_create',
        args: {
          label: 'viewer-doc-1',
          url: 'index.html#/viewer/documents/1',
          title: 'Doc',
          width: 900,
          height: 700,
          min_width: null,
          min_height: null,
          center: true,
          resizable: true,
          file_drop: true,
        },
      },
    ]);
  });

  it('rejects with the text of its window-error event, ignoring other windows', async () => {
    const bridge = installFakeBridge({
      window_create: () => {
        queueMicrotask(() => {
          bridge.emit('window-error', { label: 'viewer-other', error: 'not ours' });
          bridge.emit('window-error', { label: 'viewer-doc-1', error: 'a window with this label exists' });
        });
        return null;
      },
    });
    await expect(createWebviewWindow(options)).rejects.toBe('a window with this label exists');
  });

  it('rejects when the host refuses the request itself', async () => {
    installFakeBridge({});
    await expect(createWebviewWindow(options)).rejects.toBe('command not allowed: window_create');
  });
});

describe('loading the wrappers', () => {
  it('refuses outside the desktop host and loads the module inside it', async () => {
    await expect(loadHostService('opener')).rejects.toBe('The desktop host is not available');
    installFakeBridge();
    const opener = await loadHostService('opener');
    expect(opener.openUrl).toBe(openUrl);
  });
});
