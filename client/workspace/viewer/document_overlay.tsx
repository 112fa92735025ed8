// The document overlay of the browser: the viewer in a modal dialog while the overlay store holds a reference,
// still showing the last one while it closes.
import { ExternalLink, X } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useStore } from 'zustand';
import { documentOverlayStore } from '../../core/documents/document_overlay_store';
import { absoluteViewerLink, type DocumentReference } from '../../core/documents/document_reference';
import { IconButton } from '../../core/kit';
import { Dialog } from '../../core/kit/dialog/dialog';
import { DocumentViewer } from './document_viewer';

export default function DocumentOverlay() {
  const { t } = useTranslation('viewer');
  const reference = useStore(documentOverlayStore, (state) => state.ref);
  const [shown, setShown] = useState<DocumentReference | null>(reference);
  if (reference && reference !== shown) setShown(reference);
  const close = () => documentOverlayStore.getState().close();
  const openInNewTab = (target: DocumentReference) =>
    window.open(absoluteViewerLink(target), '_blank', 'noopener,noreferrer');

  return (
    <Dialog
      open={reference !== null}
      onClose={close}
      title={shown?.title?.trim() || t('title.fallback')}
      size="xl"
      hideClose
      bodyPadding={false}
    >
      {shown && (
        <div className="viewer-overlay">
          <DocumentViewer
            reference={shown}
            ownsWindow={false}
            actions={
              <>
                <IconButton
                  label={t('action.openInNewTab')}
                  icon={<ExternalLink />}
                  size="sm"
                  onClick={() => openInNewTab(shown)}
                />
                <IconButton label={t('action.close')} icon={<X />} size="sm" onClick={close} />
              </>
            }
          />
        </div>
      )}
    </Dialog>
  );
}
