// Kinds drawn from the stored file's bytes (images and PDFs): a spinner while they load, and a way to download
// the file when they cannot be loaded.
import { useQuery } from '@tanstack/react-query';
import { lazy, Suspense } from 'react';
import { useTranslation } from 'react-i18next';
import type { DocumentReference } from '../../../core/documents/document_reference';
import type { PreviewRecord } from '../preview_api';
import { viewerQueries } from '../viewer_queries';
import { DownloadButton } from '../download_button';
import { ImageView } from './image_view';
import { OpeningSpinner } from './opening_spinner';

// The PDF view pulls in the PDF library; it loads with the first PDF.
const PdfView = lazy(() => import('./pdf_view').then((module) => ({ default: module.PdfView })));

export function StoredFileBody({
  reference,
  preview,
}: {
  reference: DocumentReference;
  preview: PreviewRecord;
}) {
  const { t } = useTranslation('viewer');
  const raw = useQuery(viewerQueries.raw(reference, true));
  if (raw.isPending) return <OpeningSpinner />;
  if (raw.isError) {
    return (
      <div className="viewer-centred">
        <p className="viewer-message">{t('error.contents')}</p>
        <DownloadButton preview={preview} />
      </div>
    );
  }
  if (preview.kind === 'image') {
    return <ImageView bytes={raw.data} mime={preview.mime} alt={preview.title || preview.filename} />;
  }
  return (
    <Suspense fallback={<OpeningSpinner />}>
      <PdfView bytes={raw.data} />
    </Suspense>
  );
}
