// What one tool call delivered: the artifact it made (its card), or the files it wrote, each with download and
// open.
import { Download, FileText } from 'lucide-react';
import { lazy, Suspense, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from '../../core/toast/toast';
import { saveToFile } from '../../core/api/downloads';
import { errorText } from '../../core/api/errors';
import { formatByteSize } from '../../core/byte_size';
import { IconButton, Spinner } from '../../core/kit';
import { chatApi } from '../conversations/chat_api';
import type { ToolCall } from '../conversations/records';
import { parseArtifact } from '../artifacts/artifact_record';
import { filesOfResult, type ResultFile } from './message_link_targets';
import { useOpenDocument } from './use_open_document';

const ArtifactCard = lazy(() => import('../artifacts/artifact_card'));

function FileChips({ files }: { files: readonly ResultFile[] }) {
  const { t } = useTranslation('chat');
  const open = useOpenDocument();
  // One download at a time per list: a second click while the first runs would save the bytes twice.
  const [downloading, setDownloading] = useState<string | null>(null);
  const download = async (file: ResultFile) => {
    setDownloading(file.id);
    try {
      await saveToFile(await chatApi.downloadFile(file.id), file.filename);
    } catch (error) {
      toast.error(t('file.downloadFailed'), { description: errorText(error) });
    } finally {
      setDownloading(null);
    }
  };
  return (
    <ul className="chat-deliverables">
      {files.map((file) => (
        <li key={file.id} className="chat-chip chat-chip--file">
          <button
            type="button"
            className="chat-chip__main"
            aria-label={t('link.open', { name: file.filename })}
            onClick={() => open({ source: 'files', id: file.id, title: file.filename })}
          >
            <FileText size={14} aria-hidden />
            <span className="chat-chip__label">{file.filename}</span>
            {file.size !== undefined && <span className="chat-chip__meta">{formatByteSize(file.size)}</span>}
          </button>
          <IconButton
            size="sm"
            label={
              downloading === file.id ? t('file.downloading') : t('file.download', { name: file.filename })
            }
            icon={downloading === file.id ? <Spinner size="sm" decorative /> : <Download size={14} />}
            aria-busy={downloading === file.id || undefined}
            disabled={downloading !== null}
            onClick={() => void download(file)}
          />
        </li>
      ))}
    </ul>
  );
}

export function ToolDeliverables({ call }: { call: ToolCall }) {
  const artifact = call.name === 'artifact_create' ? parseArtifact(call.result) : null;
  if (artifact) {
    return (
      <Suspense fallback={null}>
        <ArtifactCard artifact={artifact} />
      </Suspense>
    );
  }
  const files = filesOfResult(call.result);
  return files.length > 0 ? <FileChips files={files} /> : null;
}
