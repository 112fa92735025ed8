// The PDF library, loaded when the first PDF is shown and kept for the window's life; documents are parsed on
// its worker, off the interface thread.
type PdfLibrary = typeof import('pdfjs-dist');

let library: Promise<PdfLibrary> | null = null;

export function loadPdfLibrary(): Promise<PdfLibrary> {
  library ??= Promise.all([import('pdfjs-dist'), import('pdfjs-dist/build/pdf.worker.min.mjs?worker')]).then(
    ([pdfjs, { default: PdfWorker }]) => {
      pdfjs.GlobalWorkerOptions.workerPort ??= new PdfWorker();
      return pdfjs;
    },
  );
  // A failed load may succeed later (a chunk fetched again), so it is not kept.
  library.catch(() => {
    library = null;
  });
  return library;
}
