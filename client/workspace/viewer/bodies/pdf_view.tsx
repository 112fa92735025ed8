// PDF pages one at a time: previous and next, zoom steps, a render per page, zoom or window size, each new
// render cancelling the one before, so a late page never replaces the current one.
import { ChevronLeft, ChevronRight, RotateCcw, ZoomIn, ZoomOut } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import type { PDFDocumentProxy, RenderTask } from 'pdfjs-dist';
import { useTranslation } from 'react-i18next';
import { IconButton, Spinner } from '../../../core/kit';
import { DEFAULT_ZOOM_INDEX, pageDrawing, pdfControls, ZOOM_STEPS, zoomPercent } from '../pdf_geometry';
import { loadPdfLibrary } from './pdf_renderer';

function isCancelled(error: unknown): boolean {
  return error instanceof Error && error.name === 'RenderingCancelledException';
}

/** The document opened from the bytes; the view's document is abandoned when the bytes change or it closes. */
function usePdfDocument(bytes: Uint8Array<ArrayBuffer>) {
  const [state, setState] = useState<{
    bytes: Uint8Array;
    document: PDFDocumentProxy | null;
    failed: boolean;
  }>({
    bytes,
    document: null,
    failed: false,
  });
  useEffect(() => {
    let task: ReturnType<PdfLibraryGetDocument> | null = null;
    let closed = false;
    loadPdfLibrary()
      .then((pdfjs) => {
        if (closed) return;
        // The worker takes the buffer it is given, so it gets a copy and the cached bytes stay whole.
        task = pdfjs.getDocument({ data: bytes.slice() });
        return task.promise.then((document) => !closed && setState({ bytes, document, failed: false }));
      })
      .catch(() => !closed && setState({ bytes, document: null, failed: true }));
    return () => {
      closed = true;
      void task?.destroy();
    };
  }, [bytes]);
  return state.bytes === bytes ? state : { bytes, document: null, failed: false };
}

type PdfLibraryGetDocument = Awaited<ReturnType<typeof loadPdfLibrary>>['getDocument'];

function useAreaWidth(area: React.RefObject<HTMLDivElement | null>): number {
  const [width, setWidth] = useState(0);
  useEffect(() => {
    const element = area.current;
    if (!element) return;
    const measure = () => setWidth(element.clientWidth);
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    window.addEventListener('resize', measure);
    return () => {
      observer.disconnect();
      window.removeEventListener('resize', measure);
    };
  }, [area]);
  return width;
}

export function PdfView({ bytes }: { bytes: Uint8Array<ArrayBuffer> }) {
  const { t } = useTranslation('viewer');
  const { document, failed } = usePdfDocument(bytes);
  const [position, setPosition] = useState({ document, page: 1 });
  const page = position.document === document ? position.page : 1;
  const setPage = (next: number) => setPosition({ document, page: next });
  const [zoomIndex, setZoomIndex] = useState(DEFAULT_ZOOM_INDEX);
  const [rendering, setRendering] = useState(true);
  const [renderFailed, setRenderFailed] = useState(false);
  const areaRef = useRef<HTMLDivElement>(null);
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const areaWidth = useAreaWidth(areaRef);
  const pageCount = document?.numPages ?? null;

  useEffect(() => {
    const canvas = canvasRef.current;
    if (!document || !canvas || areaWidth === 0) return;
    let task: RenderTask | null = null;
    let current = true;
    setRendering(true);
    document
      .getPage(page)
      .then((pdfPage) => {
        if (!current) return;
        const unscaled = pdfPage.getViewport({ scale: 1 });
        const drawing = pageDrawing(areaWidth, unscaled, zoomIndex, window.devicePixelRatio);
        const viewport = pdfPage.getViewport({ scale: drawing.scale });
        canvas.width = drawing.canvasWidth;
        canvas.height = drawing.canvasHeight;
        canvas.style.width = `${drawing.displayWidth}px`;
        canvas.style.height = `${drawing.displayHeight}px`;
        const ratio = drawing.pixelRatio;
        task = pdfPage.render({
          canvas,
          viewport,
          transform: ratio === 1 ? undefined : [ratio, 0, 0, ratio, 0, 0],
        });
        return task.promise.then(() => current && setRendering(false));
      })
      .catch((error: unknown) => {
        if (current && !isCancelled(error)) setRenderFailed(true);
      });
    return () => {
      current = false;
      task?.cancel();
    };
  }, [document, page, zoomIndex, areaWidth]);

  if (failed || renderFailed) {
    return <p className="viewer-message">{t('error.pdf')}</p>;
  }
  const controls = pdfControls(page, pageCount, zoomIndex);
  return (
    <div className="viewer-pdf">
      <div className="viewer-pdf__toolbar" role="toolbar" aria-label={t('kind.pdf')}>
        <IconButton
          label={t('pdf.previous')}
          icon={<ChevronLeft />}
          size="sm"
          disabled={!controls.previous}
          onClick={() => setPage(page - 1)}
        />
        <span className="viewer-pdf__page" aria-live="polite">
          {t('pdf.page', { page, total: pageCount ?? 1 })}
        </span>
        <IconButton
          label={t('pdf.next')}
          icon={<ChevronRight />}
          size="sm"
          disabled={!controls.next}
          onClick={() => setPage(page + 1)}
        />
        <span className="viewer-pdf__spacer" />
        <IconButton
          label={t('pdf.zoomOut')}
          icon={<ZoomOut />}
          size="sm"
          disabled={!controls.zoomOut}
          onClick={() => setZoomIndex(zoomIndex - 1)}
        />
        <span className="viewer-pdf__zoom">{zoomPercent(zoomIndex)}%</span>
        <IconButton
          label={t('pdf.zoomIn')}
          icon={<ZoomIn />}
          size="sm"
          disabled={!controls.zoomIn}
          onClick={() => setZoomIndex(Math.min(zoomIndex + 1, ZOOM_STEPS.length - 1))}
        />
        <IconButton
          label={t('pdf.resetZoom')}
          icon={<RotateCcw />}
          size="sm"
          onClick={() => setZoomIndex(DEFAULT_ZOOM_INDEX)}
        />
      </div>
      <div ref={areaRef} className="viewer-pdf__area" tabIndex={0} role="region" aria-label={t('kind.pdf')}>
        <canvas
          ref={canvasRef}
          className={rendering ? 'viewer-pdf__canvas' : 'viewer-pdf__canvas viewer-pdf__canvas--shown'}
          data-page={page}
        />
        {(rendering || !document) && (
          <div className="viewer-pdf__rendering" role="status">
            <Spinner size="md" decorative />
            <span>{t('pdf.rendering')}</span>
          </div>
        )}
      </div>
    </div>
  );
}
