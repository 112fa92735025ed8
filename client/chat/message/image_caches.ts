// Previews and thumbnails of document images, fetched once per document and shared by every caller for as
// long as the client runs. A sign-in or sign-out starts a new generation: what the previous user fetched is
// forgotten, and an answer that lands after the switch is thrown away instead of being cached.
import type { DocumentReference } from '../../core/documents/document_reference';

/** Thumbnails are reduced so that their longer side is at most this many pixels. */
export const THUMBNAIL_MAX_SIDE = 640;
export const THUMBNAIL_JPEG_QUALITY = 0.86;

export interface ImageCacheDeps {
  /** The raw bytes of the reference. */
  fetchRaw(reference: DocumentReference): Promise<Blob>;
  /** The image reduced to a thumbnail, or null when it is small enough already or cannot be reduced. */
  reduce(image: Blob): Promise<Blob | null>;
  /** An address the page can show the bytes under; never released. */
  toUrl(image: Blob): string;
}

export interface ImageCaches {
  preview(reference: DocumentReference): Promise<string>;
  thumbnail(reference: DocumentReference): Promise<string>;
  /** Forgets every entry; requests in flight land nowhere. */
  reset(): void;
}

export const imageKey = (reference: DocumentReference) => `${reference.source}/${reference.id}`;

export class StaleImageError extends Error {
  constructor() {
    super('The session changed while the image loaded');
  }
}

export function createImageCaches(deps: ImageCacheDeps): ImageCaches {
  let generation = 0;
  let previews = new Map<string, Promise<{ url: string; blob: Blob }>>();
  let thumbnails = new Map<string, Promise<string>>();

  /** One promise per key while it is pending or fulfilled; a failure is forgotten so a later caller retries. */
  function cached<T>(cache: Map<string, Promise<T>>, key: string, load: () => Promise<T>): Promise<T> {
    const existing = cache.get(key);
    if (existing) return existing;
    const started = generation;
    const loading = load().then(
      (value) => {
        if (started !== generation) throw new StaleImageError();
        return value;
      },
      (error: unknown) => {
        if (started === generation && cache.get(key) === loading) cache.delete(key);
        throw error;
      },
    );
    cache.set(key, loading);
    return loading;
  }

  const previewEntry = (reference: DocumentReference) =>
    cached(previews, imageKey(reference), async () => {
      const blob = await deps.fetchRaw(reference);
      return { blob, url: deps.toUrl(blob) };
    });

  return {
    preview: async (reference) => (await previewEntry(reference)).url,
    thumbnail: (reference) =>
      cached(thumbnails, imageKey(reference), async () => {
        const preview = await previewEntry(reference);
        const reduced = await deps.reduce(preview.blob).catch(() => null);
        return reduced ? deps.toUrl(reduced) : preview.url;
      }),
    reset: () => {
      generation += 1;
      previews = new Map();
      thumbnails = new Map();
    },
  };
}
