// HTML previews. A rendering the server made of another file is shown from its text form; a native HTML
// document is loaded through a ticket, falls back to its raw text inline when the ticket fails, and to the
// server's simplified copy when the raw text fails too.
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { useTranslation } from 'react-i18next';
import type { DocumentReference } from '../../../core/documents/document_reference';
import { isDesktopHost } from '../../../core/host/bridge';
import { pageOrigin } from '../../../core/session/server_address';
import { useStore } from 'zustand';
import { sessionStore } from '../../../core/session/session_store';
import { resolveRawUrl } from '../frame_rules';
import type { PreviewRecord } from '../preview_api';
import { viewerKeys, viewerQueries } from '../viewer_queries';
import { isNativeHtml } from '../viewer_state';
import { CodeView } from './code_view';
import { BodyFrame, DocumentFrame } from './frames';
import { OpeningSpinner } from './opening_spinner';

export type ViewMode = 'rendered' | 'source';

interface HtmlViewProps {
  reference: DocumentReference;
  preview: PreviewRecord;
  mode: ViewMode;
}

export function HtmlView({ reference, preview, mode }: HtmlViewProps) {
  const content = preview.content ?? '';
  if (!isNativeHtml(preview.mime)) {
    return mode === 'source' ? <CodeView text={content} /> : <BodyFrame html={content} />;
  }
  return <NativeHtml reference={reference} content={content} mode={mode} />;
}

function NativeHtml({
  reference,
  content,
  mode,
}: {
  reference: DocumentReference;
  content: string;
  mode: ViewMode;
}) {
  const client = useQueryClient();
  const serverAddress = useStore(sessionStore, (state) => state.url);
  const ticket = useQuery(viewerQueries.ticket(reference, true));
  const frameUrl = ticket.data ? resolveRawUrl(ticket.data.raw_url, serverAddress, pageOrigin()) : null;
  const ticketFailed = ticket.isError || (ticket.isSuccess && frameUrl === null);
  const rawText = useQuery(viewerQueries.rawText(reference, mode === 'source' || ticketFailed));

  if (mode === 'rendered' && !ticketFailed) {
    if (!frameUrl) return <OpeningSpinner />;
    return (
      <DocumentFrame
        source={{ url: frameUrl }}
        onFail={() => void client.invalidateQueries({ queryKey: viewerKeys.ticket(reference) })}
      />
    );
  }
  if (rawText.isPending) return <OpeningSpinner />;
  if (rawText.isError) return <SimplifiedCopy content={content} mode={mode} />;
  return mode === 'source' ? <CodeView text={rawText.data} /> : <InlineDocument text={rawText.data} />;
}

function InlineDocument({ text }: { text: string }) {
  const { t } = useTranslation('viewer');
  return (
    <div className="viewer-html-inline">
      {/* The desktop host's page policy also governs inline frames, so their scripts stay off there. */}
      {isDesktopHost() && <p className="viewer-note">{t('html.scriptsOff')}</p>}
      <DocumentFrame source={{ inline: text }} />
    </div>
  );
}

function SimplifiedCopy({ content, mode }: { content: string; mode: ViewMode }) {
  const { t } = useTranslation('viewer');
  return (
    <div className="viewer-html-inline">
      <p className="viewer-note">{t('html.simplified')}</p>
      {mode === 'source' ? <CodeView text={content} /> : <BodyFrame html={content} />}
    </div>
  );
}
