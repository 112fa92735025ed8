// The card under an answer for an artifact its tool made: kind, title and version, with Open, Download and the
// share panel. Loaded with the first card, so the boot path never carries it.
import { Code2, Download, FileText, Image as ImageIcon, Share2, Type } from 'lucide-react';
import { useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from '../../core/toast/toast';
import { saveToFile } from '../../core/api/downloads';
import { errorText } from '../../core/api/errors';
import { Button } from '../../core/kit';
import { chatApi } from '../conversations/chat_api';
import { useOpenDocument } from '../message/use_open_document';
import { initialShareState, type Artifact } from './artifact_record';
import { artifactSaveName, kindLabelKey } from './artifact_kinds';
import { SharePanel } from './share_panel';
import './artifacts.css';

const KIND_ICONS: Record<string, ReactNode> = {
  html: <Code2 size={18} aria-hidden />,
  markdown: <FileText size={18} aria-hidden />,
  svg: <ImageIcon size={18} aria-hidden />,
  text: <Type size={18} aria-hidden />,
};

export default function ArtifactCard({ artifact }: { artifact: Artifact }) {
  const { t } = useTranslation('chat');
  const open = useOpenDocument();
  const shareButton = useRef<HTMLButtonElement>(null);
  const [share, setShare] = useState(() => initialShareState(artifact));
  const [sharing, setSharing] = useState(false);
  const [downloading, setDownloading] = useState(false);

  const download = async () => {
    setDownloading(true);
    try {
      const bytes = await chatApi.downloadAsset(artifact.download_url);
      await saveToFile(bytes, artifactSaveName(artifact.title, artifact.kind));
    } catch (error) {
      toast.error(t('file.downloadFailed'), { description: errorText(error) });
    } finally {
      setDownloading(false);
    }
  };

  return (
    <div className="artifact-card">
      <span className="artifact-card__icon">
        {KIND_ICONS[artifact.kind] ?? <FileText size={18} aria-hidden />}
      </span>
      <span className="artifact-card__text">
        <span className="artifact-card__title text-ui">{artifact.title}</span>
        <span className="text-meta">
          {t(kindLabelKey(artifact.kind))} · {t('artifact.version', { version: artifact.version })}
        </span>
      </span>
      <span className="artifact-card__actions">
        <Button size="sm" variant="ghost" onClick={() => open({ ...artifact.view, title: artifact.title })}>
          {t('artifact.open')}
        </Button>
        <Button
          size="sm"
          variant="ghost"
          leadingIcon={<Download size={14} />}
          loading={downloading}
          disabled={downloading}
          onClick={() => void download()}
        >
          {t('artifact.download')}
        </Button>
        <Button
          ref={shareButton}
          size="sm"
          variant="ghost"
          leadingIcon={<Share2 size={14} />}
          aria-expanded={sharing}
          aria-haspopup="dialog"
          onClick={() => setSharing((shown) => !shown)}
        >
          {t('artifact.share.button')}
        </Button>
      </span>
      <SharePanel
        artifactId={artifact.artifact_id}
        anchor={shareButton}
        open={sharing}
        onClose={() => setSharing(false)}
        share={share}
        onChange={setShare}
      />
    </div>
  );
}
