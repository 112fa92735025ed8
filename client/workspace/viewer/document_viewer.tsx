// The viewer of one document, the same on its own page and in the overlay: header, truncation line and the
// body for the state the preview is in.
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { useEffect, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useStore } from 'zustand';
import { Button, EmptyState } from '../../core/kit';
import { errorText } from '../../core/api/errors';
import type { DocumentReference } from '../../core/documents/document_reference';
import { isDesktopHost } from '../../core/host/bridge';
import { loadHostService } from '../../core/host/host_services';
import { sessionStore } from '../../core/session/session_store';
import { AlertCircle } from 'lucide-react';
import type { ViewMode } from './bodies/html_view';
import { PreviewBody } from './bodies/preview_body';
import { viewerKeys, viewerQueries } from './viewer_queries';
import { ViewerHeader } from './viewer_header';
import { bodyState, documentTitle, errorDescriptionKey, windowTitle, type BodyState } from './viewer_state';
import './viewer.css';

export interface DocumentViewerProps {
  reference: DocumentReference;
  actions?: ReactNode;
  ownsWindow: boolean;
}

function useWindowTitle(title: string | null) {
  useEffect(() => {
    if (title === null) return;
    document.title = title;
    if (!isDesktopHost()) return;
    // The native title is a courtesy; a host that refuses it leaves the document title in place.
    loadHostService('window')
      .then((windows) => windows.setWindowTitle(title))
      .catch(() => undefined);
  }, [title]);
}

export function DocumentViewer({ reference, actions, ownsWindow }: DocumentViewerProps) {
  const { t } = useTranslation('viewer');
  const client = useQueryClient();
  const hydrated = useStore(sessionStore, (state) => state.hydrated);
  const token = useStore(sessionStore, (state) => state.token);
  const query = useQuery(viewerQueries.preview(reference, hydrated && token !== null));
  const referenceKey = `${reference.source}/${reference.id}`;
  const [mode, setMode] = useState<{ key: string; value: ViewMode }>({
    key: referenceKey,
    value: 'rendered',
  });
  const viewMode = mode.key === referenceKey ? mode.value : 'rendered';

  const state = bodyState({
    hydrated,
    token,
    loading: query.isPending || (query.isError && query.isFetching),
    error: query.error,
    preview: query.data,
  });
  const preview = state.type === 'ready' ? state.preview : undefined;
  useWindowTitle(ownsWindow && preview ? windowTitle(preview) : null);

  return (
    <div className="viewer" data-state={state.type}>
      <ViewerHeader
        title={documentTitle(preview, reference, t('title.fallback'))}
        preview={preview}
        mode={viewMode}
        onMode={(value) => setMode({ key: referenceKey, value })}
        actions={actions}
        pageHeading={ownsWindow}
      />
      {preview?.truncated && (
        <p className="viewer-warning viewer-warning--line" role="note">
          {t('truncated')}
        </p>
      )}
      <div className="viewer__body" key={`${referenceKey}:${state.type}`}>
        <ViewerBody
          state={state}
          reference={reference}
          mode={viewMode}
          onRetry={() => void client.refetchQueries({ queryKey: viewerKeys.preview(reference) })}
        />
      </div>
    </div>
  );
}

interface ViewerBodyProps {
  state: BodyState;
  reference: DocumentReference;
  mode: ViewMode;
  onRetry: () => void;
}

function ViewerBody({ state, reference, mode, onRetry }: ViewerBodyProps) {
  const { t } = useTranslation('viewer');
  switch (state.type) {
    case 'skeleton':
      return <ViewerSkeleton />;
    case 'no-session':
      return <ViewerProblem description={t('error.noSession')} />;
    case 'error': {
      const key = errorDescriptionKey(state.error);
      return (
        <ViewerProblem
          description={key ? t(key) : errorText(state.error)}
          action={<Button onClick={onRetry}>{t('action.retry')}</Button>}
        />
      );
    }
    case 'ready':
      return <PreviewBody reference={reference} preview={state.preview} mode={mode} />;
  }
}

export function ViewerProblem({ description, action }: { description: string; action?: ReactNode }) {
  const { t } = useTranslation('viewer');
  return (
    <div className="viewer-centred" role="alert">
      <EmptyState icon={<AlertCircle />} title={t('error.title')} description={description} action={action} />
    </div>
  );
}

function ViewerSkeleton() {
  return (
    <div className="viewer-skeleton" aria-hidden="true">
      {[72, 96, 88, 64, 92, 40].map((width, index) => (
        <span key={index} style={{ width: `${width}%` }} />
      ))}
    </div>
  );
}
