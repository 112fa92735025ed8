// The project's conversations, most recently updated first, each opening its chat; the row actions are the
// sidebar's rename and delete.
import { useQuery } from '@tanstack/react-query';
import { MessageSquare } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Link } from 'react-router';
import { EmptyState } from '../../core/kit';
import { formatRelativeAge } from '../../core/relative_age';
import {
  chatQueries,
  ConversationMenu,
  DeleteConversationDialog,
  RenameField,
  renamedTitle,
  useConversationActions,
  type ConversationSummary,
} from '../../chat/conversations';
import { projectRecents } from './project_rules';

const PLACEHOLDER_ROWS = 4;

export function ProjectRecents({ projectId }: { projectId: string }) {
  const { t } = useTranslation(['projects', 'sidebar']);
  const conversations = useQuery(chatQueries.conversations());
  const actions = useConversationActions();
  const [renamingId, setRenamingId] = useState<string | null>(null);
  const [deleting, setDeleting] = useState<ConversationSummary | null>(null);
  const recents = projectRecents(conversations.data?.items ?? [], projectId);

  const row = (conversation: ConversationSummary) => {
    const title = conversation.title || t('recents.untitled');
    if (renamingId === conversation.id)
      return (
        <li key={conversation.id} className="project-recent">
          <RenameField
            className="project-recent__rename"
            current={conversation.title}
            label={t('sidebar:conversation.titleLabel')}
            onDone={(typed) => {
              setRenamingId(null);
              const next = typed === null ? null : renamedTitle(typed, conversation.title);
              if (next !== null) void actions.rename(conversation.id, next);
            }}
          />
        </li>
      );
    return (
      <li key={conversation.id} className="project-recent">
        <Link
          to={`/chat/${encodeURIComponent(conversation.id)}`}
          className="project-recent__link"
          title={title}
        >
          <MessageSquare className="project-recent__icon" aria-hidden="true" />
          <span className="project-recent__title">{title}</span>
          <span className="project-recent__age">{formatRelativeAge(conversation.updated_at)}</span>
        </Link>
        <ConversationMenu
          triggerClassName="project-recent__menu"
          onRename={() => setRenamingId(conversation.id)}
          onDelete={() => setDeleting(conversation)}
        />
      </li>
    );
  };

  return (
    <section className="project-recents" aria-labelledby="project-recents-title">
      <h2 id="project-recents-title" className="project-section-title">
        {t('recents.title')}
      </h2>
      {conversations.isPending ? (
        <div className="project-recents__list" aria-busy="true">
          {Array.from({ length: PLACEHOLDER_ROWS }, (_, index) => (
            <span key={index} className="project-recent project-recent--placeholder" aria-hidden="true" />
          ))}
        </div>
      ) : recents.length === 0 ? (
        <EmptyState compact title={t('recents.emptyTitle')} description={t('recents.emptyDescription')} />
      ) : (
        <ul className="project-recents__list">{recents.map(row)}</ul>
      )}
      <DeleteConversationDialog
        conversation={deleting}
        onClose={() => setDeleting(null)}
        onConfirm={(conversation) => void actions.remove(conversation.id)}
      />
    </section>
  );
}
