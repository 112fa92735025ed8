// The viewer's query keys and option factories: general → specific under "viewer", so invalidating
// ["viewer"] reaches everything the viewer holds.
import { queryOptions } from '@tanstack/react-query';
import type { DocumentReference } from '../../core/documents/document_reference';
import { previewApi } from './preview_api';

/** Preview records and tickets are reused for a minute; tickets stay valid on the server well past that. */
export const PREVIEW_FRESH_MS = 60_000;

type DocumentAddress = Pick<DocumentReference, 'source' | 'id'>;

export const viewerKeys = {
  all: () => ['viewer'] as const,
  preview: ({ source, id }: DocumentAddress) => ['viewer', 'preview', source, id] as const,
  raw: ({ source, id }: DocumentAddress) => ['viewer', 'raw', source, id] as const,
  rawText: ({ source, id }: DocumentAddress) => ['viewer', 'raw-text', source, id] as const,
  ticket: ({ source, id }: DocumentAddress) => ['viewer', 'ticket', source, id] as const,
};

export const viewerQueries = {
  preview: (reference: DocumentAddress, enabled: boolean) =>
    queryOptions({
      queryKey: viewerKeys.preview(reference),
      queryFn: () => previewApi.preview(reference),
      staleTime: PREVIEW_FRESH_MS,
      retry: false,
      enabled,
    }),
  /** The stored bytes never change under one id, so they stay valid while cached. */
  raw: (reference: DocumentAddress, enabled: boolean) =>
    queryOptions({
      queryKey: viewerKeys.raw(reference),
      queryFn: () => previewApi.rawBytes(reference),
      staleTime: Infinity,
      retry: false,
      enabled,
    }),
  rawText: (reference: DocumentAddress, enabled: boolean) =>
    queryOptions({
      queryKey: viewerKeys.rawText(reference),
      queryFn: () => previewApi.rawText(reference),
      staleTime: Infinity,
      retry: false,
      enabled,
    }),
  ticket: (reference: DocumentAddress, enabled: boolean) =>
    queryOptions({
      queryKey: viewerKeys.ticket(reference),
      queryFn: () => previewApi.ticket(reference),
      staleTime: PREVIEW_FRESH_MS,
      retry: false,
      enabled,
    }),
};
