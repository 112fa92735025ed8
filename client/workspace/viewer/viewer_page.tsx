// The viewer as a page of its own ("/viewer/:source/:id"), which fills and owns its window.
import { useParams } from 'react-router';
import { useTranslation } from 'react-i18next';
import { DocumentViewer, ViewerProblem } from './document_viewer';
import { isKnownSource } from './viewer_state';

export default function ViewerPage() {
  const { t } = useTranslation('viewer');
  const { source, id } = useParams();
  return (
    <main className="viewer-page">
      {source && id && isKnownSource(source) ? (
        <DocumentViewer reference={{ source, id }} ownsWindow />
      ) : (
        <ViewerProblem description={t('error.unknownSource')} />
      )}
    </main>
  );
}
