import { describe, expect, it, vi } from 'vitest';
import type { DocumentReference } from '../../core/documents/document_reference';
import { createImageCaches, StaleImageError } from './image_caches';
import { reducedSize } from './image_reduction';

/** Caches over fake requests whose answers the test releases one by one. */
function fakeCaches(reduce: (image: Blob) => Promise<Blob | null>) {
  const pending: {
    reference: DocumentReference;
    resolve: (blob: Blob) => void;
    reject: (e: unknown) => void;
  }[] = [];
  const fetchRaw = vi.fn(
    (reference: DocumentReference) =>
      new Promise<Blob>((resolve, reject) => pending.push({ reference, resolve, reject })),
  );
  let made = 0;
  const urls = new Map<Blob, string>();
  const toUrl = (image: Blob) => {
    const url = `blob:${(made += 1)}`;
    urls.set(image, url);
    return url;
  };
  const caches = createImageCaches({ fetchRaw, reduce, toUrl });
  return { caches, fetchRaw, pending, urls };
}

const photo: DocumentReference = { source: 'attachments', id: 'a1' };
const bigImage = new Blob(['big']);
const smallThumb = new Blob(['thumb']);

describe('image caches', () => {
  it('shares one request per key among every caller, preview and thumbnail alike', async () => {
    const { caches, fetchRaw, pending } = fakeCaches(() => Promise.resolve(smallThumb));
    const first = caches.preview(photo);
    const second = caches.preview({ ...photo, title: 'other title' });
    const thumb = caches.thumbnail(photo);
    expect(fetchRaw).toHaveBeenCalledTimes(1);
    pending[0]!.resolve(bigImage);
    expect(await first).toBe('blob:1');
    expect(await second).toBe('blob:1');
    expect(await thumb).toBe('blob:2');
    expect(await caches.thumbnail(photo)).toBe('blob:2');
    expect(fetchRaw).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['ids that only look alike', { source: 'attachments', id: 'a1 ' }],
    ['another source with the same id', { source: 'files', id: 'a1' }],
    ['ids that differ in case', { source: 'attachments', id: 'A1' }],
  ])('keeps %s apart', (_, other) => {
    const { caches, fetchRaw } = fakeCaches(() => Promise.resolve(null));
    void caches.preview(photo);
    void caches.preview(other);
    expect(fetchRaw).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['is small enough already', () => Promise.resolve(null)],
    ['cannot be decoded', () => Promise.reject(new Error('not an image'))],
  ])('caches the preview as the thumbnail when the image %s', async (_, reduce) => {
    const { caches, pending } = fakeCaches(reduce);
    const thumb = caches.thumbnail(photo);
    pending[0]!.resolve(bigImage);
    expect(await thumb).toBe(await caches.preview(photo));
  });

  it('forgets a failed request so the next caller asks again', async () => {
    const { caches, fetchRaw, pending } = fakeCaches(() => Promise.resolve(null));
    const failed = caches.thumbnail(photo);
    pending[0]!.reject(new Error('404'));
    await expect(failed).rejects.toThrow('404');
    const retried = caches.preview(photo);
    expect(fetchRaw).toHaveBeenCalledTimes(2);
    pending[1]!.resolve(bigImage);
    expect(await retried).toBe('blob:1');
  });

  it('drops an answer that lands after a reset and asks again afterwards', async () => {
    const { caches, fetchRaw, pending } = fakeCaches(() => Promise.resolve(null));
    const before = caches.preview(photo);
    caches.reset();
    pending[0]!.resolve(bigImage);
    await expect(before).rejects.toBeInstanceOf(StaleImageError);
    const after = caches.preview(photo);
    expect(fetchRaw).toHaveBeenCalledTimes(2);
    pending[1]!.resolve(new Blob(['second user']));
    expect(await after).toBe('blob:2');
  });
});

describe('thumbnail size', () => {
  it.each([
    [640, 480, null],
    [100, 100, null],
    [0, 0, null],
    [641, 10, { width: 640, height: 10 }],
    [1280, 960, { width: 640, height: 480 }],
    [960, 1280, { width: 480, height: 640 }],
    [100_000, 1, { width: 640, height: 1 }],
    [Number.NaN, 10, null],
  ])('%d × %d → %j', (width, height, expected) => {
    expect(reducedSize(width, height)).toEqual(expected);
  });
});
