// The body of a loaded preview, by kind.
import { FileQuestion } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { MarkdownView } from '../../../chat/markdown';
import { EmptyState } from '../../../core/kit';
import type { DocumentReference } from '../../../core/documents/document_reference';
import { DownloadButton } from '../download_button';
import type { PreviewRecord } from '../preview_api';
import { formattedJson } from '../viewer_state';
import { CodeView } from './code_view';
import { HtmlView, type ViewMode } from './html_view';
import { StoredFileBody } from './stored_file_body';
import { TableView } from './table_view';

interface PreviewBodyProps {
  reference: DocumentReference;
  preview: PreviewRecord;
  mode: ViewMode;
}

export function PreviewBody({ reference, preview, mode }: PreviewBodyProps) {
  const { t } = useTranslation('viewer');
  const content = preview.content ?? '';
  switch (preview.kind) {
    case 'markdown':
      return (
        <div className="viewer-reading">
          <MarkdownView text={content} />
        </div>
      );
    case 'text':
    case 'code':
      return <CodeView text={content} />;
    case 'json':
      return <CodeView text={formattedJson(content)} />;
    case 'table':
      return <TableView sheets={preview.tables ?? []} />;
    case 'image':
    case 'pdf':
      return <StoredFileBody reference={reference} preview={preview} />;
    case 'html':
      return <HtmlView reference={reference} preview={preview} mode={mode} />;
    default:
      return (
        <div className="viewer-centred">
          <EmptyState
            icon={<FileQuestion />}
            title={t('unsupported.title')}
            description={t('unsupported.description')}
            action={<DownloadButton preview={preview} variant="primary" />}
          />
        </div>
      );
  }
}
