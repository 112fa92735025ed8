// The viewer's one-line header: title and file facts on the left; kind badge, the Rendered/Source switch of
// HTML, Download and the caller's actions on the right.
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { formatByteSize } from '../../core/byte_size';
import { Badge } from '../../core/kit';
import { Tabs } from '../../core/kit/tabs/tabs';
import type { ViewMode } from './bodies/html_view';
import { DownloadButton } from './download_button';
import type { PreviewRecord } from './preview_api';
import { separateFilename } from './viewer_state';

const KINDS = ['markdown', 'html', 'text', 'code', 'table', 'json', 'image', 'pdf'];

interface ViewerHeaderProps {
  title: string;
  preview: PreviewRecord | undefined;
  mode: ViewMode;
  onMode: (mode: ViewMode) => void;
  actions?: ReactNode;
  /** The page's own heading when the viewer fills the window; the overlay's dialog names itself. */
  pageHeading: boolean;
}

export function ViewerHeader({ title, preview, mode, onMode, actions, pageHeading }: ViewerHeaderProps) {
  const { t } = useTranslation('viewer');
  const Heading = pageHeading ? 'h1' : 'div';
  const facts = preview
    ? [
        separateFilename(title, preview.filename),
        formatByteSize(preview.size_bytes),
        preview.language ? preview.language.toUpperCase() : null,
      ].filter((fact): fact is string => Boolean(fact))
    : [];
  return (
    <header className="viewer-header">
      <div className="viewer-header__names">
        <Heading className="viewer-header__title" title={title}>
          {title}
        </Heading>
        {facts.length > 0 && <span className="viewer-header__facts">{facts.join(' · ')}</span>}
      </div>
      <div className="viewer-header__actions">
        {preview && (
          <Badge tone={preview.truncated ? 'warning' : 'neutral'}>
            {t(`kind.${KINDS.includes(preview.kind) ? preview.kind : 'unsupported'}`)}
          </Badge>
        )}
        {preview?.kind === 'html' && (
          <Tabs
            aria-label={t('mode.label')}
            items={[
              { value: 'rendered', label: t('mode.rendered') },
              { value: 'source', label: t('mode.source') },
            ]}
            value={mode}
            onChange={onMode}
          />
        )}
        {preview && <DownloadButton preview={preview} size="sm" />}
        {actions}
      </div>
    </header>
  );
}
