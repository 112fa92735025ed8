import { describe, expect, it } from 'vitest';
import { AttachmentTray, type AttachmentTrayServices } from './attachment_tray';

interface Pending {
  file: File;
  resolve: (answer: { id: string }) => void;
  reject: (reason: unknown) => void;
}

function setUp() {
  const pending: Pending[] = [];
  const toasts: string[] = [];
  const released: string[] = [];
  let uploadedCount = 0;
  let clock = 1000;
  const services: AttachmentTrayServices = {
    upload: (file) => new Promise((resolve, reject) => pending.push({ file, resolve, reject })),
    uploaded: () => (uploadedCount += 1),
    failureText: (error) => (error instanceof Error && error.message) || 'failed',
    reportFailure: (filename, reason) => toasts.push(`${filename}: ${reason}`),
    createPreview: (file) => `blob:${file.name}`,
    releasePreview: (address) => released.push(address),
    now: () => (clock += 1),
    random: () => 0.5,
  };
  const tray = new AttachmentTray(services);
  const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
  return { tray, pending, toasts, released, uploads: () => uploadedCount, settle };
}

const file = (name: string, type = '') => new File(['x'.repeat(3)], name, { type });

describe('AttachmentTray', () => {
  it('uploads files added together in parallel and lands each answer on its own entry', async () => {
    const { tray, pending, uploads, settle } = setUp();
    tray.add([file('a.txt'), file('b.txt')]);
    expect(pending.map((upload) => upload.file.name)).toEqual(['a.txt', 'b.txt']);
    expect(tray.entries().map((entry) => entry.status)).toEqual(['uploading', 'uploading']);

    pending[1]!.resolve({ id: 'id-b' });
    await settle();
    pending[0]!.resolve({ id: 'id-a' });
    await settle();
    expect(tray.entries().map((entry) => [entry.filename, entry.status, entry.id])).toEqual([
      ['a.txt', 'ready', 'id-a'],
      ['b.txt', 'ready', 'id-b'],
    ]);
    expect(uploads()).toBe(2);
  });

  it.each([
    [
      'a reason',
      new Error('The file is larger than the limit of 1 MiB.'),
      'big.bin: The file is larger than the limit of 1 MiB.',
    ],
    ['no reason at all', new Error(''), 'big.bin: failed'],
  ])('a failed upload with %s shows it on the entry and in a toast', async (_case, error, toast) => {
    const { tray, pending, toasts, uploads, settle } = setUp();
    tray.add([file('big.bin')]);
    pending[0]!.reject(error);
    await settle();
    expect(tray.entries()[0]).toMatchObject({ status: 'error', error: toast.slice('big.bin: '.length) });
    expect(toasts).toEqual([toast]);
    expect(uploads()).toBe(0);
  });

  it('an entry removed while uploading stays gone when its answer comes', async () => {
    const { tray, pending, toasts, released, settle } = setUp();
    tray.add([file('shot.png', 'image/png'), file('keep.txt')]);
    tray.remove(tray.entries()[0]!.key);
    expect(released).toEqual(['blob:shot.png']);
    pending[0]!.reject(new Error('late failure'));
    await settle();
    expect(tray.entries().map((entry) => entry.filename)).toEqual(['keep.txt']);
    expect(toasts).toEqual([]);
  });

  it('hands over only ready files, empties itself and releases every preview', async () => {
    const { tray, pending, released, settle } = setUp();
    tray.add([file('ok.png', 'image/png'), file('bad.txt'), file('ok.md')]);
    pending[0]!.resolve({ id: 'i1' });
    pending[1]!.reject(new Error('nope'));
    pending[2]!.resolve({ id: 'i3' });
    await settle();
    expect(tray.takeReady()).toEqual([
      { id: 'i1', filename: 'ok.png', size_bytes: 3, mime: 'image/png' },
      { id: 'i3', filename: 'ok.md', size_bytes: 3, mime: '' },
    ]);
    expect(tray.entries()).toEqual([]);
    expect(released).toEqual(['blob:ok.png']);
  });

  it('takes handed-over attachments back as ready entries without uploading them again', async () => {
    const { tray, pending, settle } = setUp();
    tray.add([file('shot.png', 'image/png'), file('notes.md')]);
    pending[0]!.resolve({ id: 'i1' });
    pending[1]!.resolve({ id: 'i2' });
    await settle();
    const sent = tray.takeReady();
    tray.add([file('later.txt')]);
    tray.giveBack(sent);
    expect(pending).toHaveLength(3);
    expect(
      tray.entries().map((entry) => [entry.filename, entry.status, entry.id ?? null, entry.preview]),
    ).toEqual([
      ['later.txt', 'uploading', null, undefined],
      ['shot.png', 'ready', 'i1', undefined],
      ['notes.md', 'ready', 'i2', undefined],
    ]);
    expect(new Set(tray.entries().map((entry) => entry.key)).size).toBe(3);
    pending[2]!.resolve({ id: 'i3' });
    await settle();
    expect(tray.takeReady()).toEqual([{ id: 'i3', filename: 'later.txt', size_bytes: 3, mime: '' }, ...sent]);
  });

  it('gives previews only to pictures, by type or by name', () => {
    const { tray } = setUp();
    tray.add([file('a.png'), file('b', 'image/webp'), file('c.txt', 'text/plain')]);
    expect(tray.entries().map((entry) => entry.preview)).toEqual(['blob:a.png', 'blob:b', undefined]);
  });

  it('tells its listeners about every change', async () => {
    const { tray, pending, settle } = setUp();
    let changes = 0;
    const stop = tray.subscribe(() => (changes += 1));
    tray.add([file('a.txt')]);
    pending[0]!.resolve({ id: 'x' });
    await settle();
    stop();
    tray.clear();
    expect(changes).toBe(2);
  });
});
