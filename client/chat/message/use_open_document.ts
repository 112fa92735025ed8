// Opens a document reference from a row. A window the host could not make is reported in a toast with the
// host's own text (a plain string, which the general error text would hide).
import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from '../../core/toast/toast';
import { errorText } from '../../core/api/errors';
import type { DocumentReference } from '../../core/documents/document_reference';
import { openDocument } from '../../core/documents/open_document';

export function useOpenDocument(): (reference: DocumentReference) => void {
  const { t } = useTranslation('chat');
  return useCallback(
    (reference) => {
      openDocument(reference, t('link.documentTitle')).catch((error: unknown) =>
        toast.error(typeof error === 'string' ? error : errorText(error)),
      );
    },
    [t],
  );
}
