// The documents an answer drew on, one chip per document with its best score; a chip opens its document
// when the server named one.
import { FileText, Folder } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { pathLabel } from '../../core/path_label';
import type { SourceItem } from '../conversations/records';
import { groupSources, type SourceGroup } from './source_groups';
import { useOpenDocument } from './use_open_document';

export type SourceVariant = 'project' | 'knowledge';

/** The chip's title: the score, after the whole folder path when the label had to shorten it. */
export function sourceChipTitle(group: SourceGroup, scoreText: string): string {
  const path = pathLabel(group.path, group.filename);
  return path.nested ? `${path.title} · ${scoreText}` : scoreText;
}

function SourceChip({ group, variant }: { group: SourceGroup; variant: SourceVariant }) {
  const { t } = useTranslation('chat');
  const open = useOpenDocument();
  const label = pathLabel(group.path, group.filename).label;
  const title = sourceChipTitle(group, t('sources.score', { score: group.score.toFixed(2) }));
  let detail: string | null = null;
  if (group.count > 1) detail = t('sources.fragments', { count: group.count });
  else if (variant === 'knowledge' && group.page != null) detail = t('sources.page', { page: group.page });
  const content = (
    <>
      {variant === 'project' ? <Folder size={14} aria-hidden /> : <FileText size={14} aria-hidden />}
      <span className="chat-chip__label">{label}</span>
      {variant === 'project' && <span className="chat-chip__meta">{t('sources.projectFile')}</span>}
      {detail && <span className="chat-chip__meta">{detail}</span>}
    </>
  );
  if (!group.document_id) {
    return (
      <li className="chat-chip chat-chip--inert" title={title}>
        {content}
      </li>
    );
  }
  const reference = {
    source: variant === 'project' ? 'project-files' : 'documents',
    id: group.document_id,
    title: group.filename,
  };
  return (
    <li className="chat-chip">
      <button
        type="button"
        className="chat-chip__main"
        title={title}
        aria-label={t('link.open', { name: group.filename })}
        onClick={() => open(reference)}
      >
        {content}
      </button>
    </li>
  );
}

export function SourceChips({
  sources,
  variant,
}: {
  sources: readonly SourceItem[];
  variant: SourceVariant;
}) {
  const { t } = useTranslation('chat');
  return (
    <ul className="chat-sources" aria-label={t('sources.label')}>
      {groupSources(sources).map((group) => (
        <SourceChip
          key={group.document_id ? `document:${group.document_id}` : `file:${group.filename}`}
          group={group}
          variant={variant}
        />
      ))}
    </ul>
  );
}
