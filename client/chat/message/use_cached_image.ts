// The address of a cached image once it is there; null while it loads and when it failed (the placeholder
// stays, nothing is reported).
import { useEffect, useState } from 'react';
import type { DocumentReference } from '../../core/documents/document_reference';
import { imageCaches } from './image_cache_instance';

export type ImageKind = 'thumbnail' | 'preview';

export function useCachedImage(reference: DocumentReference | null, kind: ImageKind): string | null {
  const [loaded, setLoaded] = useState<{ key: string; url: string } | null>(null);
  const source = reference?.source;
  const id = reference?.id;
  const key = source === undefined || id === undefined ? null : `${kind}:${source}/${id}`;
  useEffect(() => {
    if (source === undefined || id === undefined || key === null) return;
    let current = true;
    imageCaches[kind]({ source, id }).then(
      (url) => current && setLoaded({ key, url }),
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [source, id, kind, key]);
  return loaded && loaded.key === key ? loaded.url : null;
}
