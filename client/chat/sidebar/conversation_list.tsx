// The conversation list: projects first, each with its conversations unless folded, then the date groups.
// It holds which row is being renamed and which conversation awaits the delete confirmation.
import { useQuery } from '@tanstack/react-query';
import { ChevronRight } from 'lucide-react';
import { lazy, Suspense, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Link, useLocation, useNavigate } from 'react-router';
import { useStore } from 'zustand';
import { EmptyState } from '../../core/kit';
import { sessionStore } from '../../core/session/session_store';
import { chatQueries } from '../conversations/query_options';
import type { ConversationSummary } from '../conversations/records';
import { groupConversations, type ProjectSection } from './conversation_groups';
import { ConversationRow } from './conversation_row';
import { openConversationId } from './open_conversation';
import { sidebarProjectsStore } from './sidebar_projects_store';
import { useConversationActions } from './use_conversation_actions';

const PLACEHOLDER_ROWS = 7;

// Loaded at the first delete: the sidebar is on every signed-in start.
const DeleteConversationDialog = lazy(() => import('./delete_conversation_dialog'));

// The entrance animation plays the first time the list is shown in this page, not on every remount.
let listShownBefore = false;

export function ConversationList() {
  const { t } = useTranslation('sidebar');
  const { pathname } = useLocation();
  const navigate = useNavigate();
  // Between a sign-out and the guard taking the frame away, an emptied cache must not be refilled.
  const signedIn = useStore(sessionStore, (state) => state.token !== null);
  const conversations = useQuery({ ...chatQueries.conversations(), enabled: signedIn });
  const projects = useQuery({ ...chatQueries.projects(), enabled: signedIn });
  const folded = useStore(sidebarProjectsStore, (state) => state.folded);
  const actions = useConversationActions();
  const [renamingId, setRenamingId] = useState<string | null>(null);
  const [deleting, setDeleting] = useState<ConversationSummary | null>(null);
  // Kept mounted after the first delete asked for, so that it can play its closing animation.
  const [deleteDialogUsed, setDeleteDialogUsed] = useState(false);
  if (deleting && !deleteDialogUsed) setDeleteDialogUsed(true);
  const [animateEntrance] = useState(() => !listShownBefore);
  const loaded = conversations.isSuccess;
  useEffect(() => {
    if (loaded) listShownBefore = true;
  }, [loaded]);

  const openId = openConversationId(pathname);
  // A delete may finish after the user has moved on; what counts is the conversation open at that moment.
  const openIdNow = useRef(openId);
  useEffect(() => {
    openIdNow.current = openId;
  }, [openId]);
  const sections = useMemo(
    () => groupConversations(conversations.data?.items ?? [], projects.data?.items ?? [], new Date()),
    [conversations.data, projects.data],
  );

  if (conversations.isPending)
    return (
      <div className="sidebar-list" aria-busy="true" aria-label={t('common:state.loading')}>
        {Array.from({ length: PLACEHOLDER_ROWS }, (_, index) => (
          <div key={index} className="sidebar-list__placeholder" />
        ))}
      </div>
    );
  if (conversations.isError)
    return (
      <div className="sidebar-list">
        <p className="sidebar-list__unavailable text-meta">{t('conversation.unavailable')}</p>
      </div>
    );
  if (sections.projects.length === 0 && sections.dates.length === 0)
    return (
      <div className="sidebar-list">
        <EmptyState
          compact
          title={t('conversation.emptyTitle')}
          description={t('conversation.emptyDescription')}
        />
      </div>
    );

  const row = (conversation: ConversationSummary, indented = false) => (
    <ConversationRow
      key={conversation.id}
      conversation={conversation}
      active={conversation.id === openId}
      indented={indented}
      renaming={renamingId === conversation.id}
      onStartRename={() => setRenamingId(conversation.id)}
      onEndRename={() => setRenamingId(null)}
      onRename={(title) => void actions.rename(conversation.id, title)}
      onDelete={() => setDeleting(conversation)}
    />
  );

  return (
    <div className="sidebar-list" data-entering={animateEntrance && loaded ? '' : undefined}>
      {sections.projects.length > 0 && (
        <section className="sidebar-group" aria-labelledby="sidebar-group-projects">
          <h2 id="sidebar-group-projects" className="sidebar-group__title text-meta">
            {t('groups.projects')}
          </h2>
          <ul className="sidebar-group__rows">
            {sections.projects.map((section) => (
              <ProjectRow
                key={section.project.id}
                section={section}
                folded={Boolean(folded[section.project.id])}
                active={pathname === `/projects/${encodeURIComponent(section.project.id)}`}
              >
                {section.conversations.map((conversation) => row(conversation, true))}
              </ProjectRow>
            ))}
          </ul>
        </section>
      )}
      {sections.dates.map(({ group, conversations: list }) => (
        <section key={group} className="sidebar-group" aria-labelledby={`sidebar-group-${group}`}>
          <h2 id={`sidebar-group-${group}`} className="sidebar-group__title text-meta">
            {t(`groups.${group}`)}
          </h2>
          <ul className="sidebar-group__rows">{list.map((conversation) => row(conversation))}</ul>
        </section>
      ))}
      {deleteDialogUsed && (
        <Suspense fallback={null}>
          <DeleteConversationDialog
            conversation={deleting}
            onClose={() => setDeleting(null)}
            onConfirm={(conversation) =>
              void actions.remove(conversation.id, (deletedId) => {
                if (deletedId === openIdNow.current) void navigate('/chat', { replace: true });
              })
            }
          />
        </Suspense>
      )}
    </div>
  );
}

function ProjectRow({
  section,
  folded,
  active,
  children,
}: {
  section: ProjectSection;
  folded: boolean;
  active: boolean;
  children: ReactNode;
}) {
  const { t } = useTranslation('sidebar');
  const { project, conversations } = section;
  const hasConversations = conversations.length > 0;
  return (
    <li className="sidebar-project">
      <div className="sidebar-row" data-active={active ? '' : undefined}>
        {hasConversations ? (
          <button
            type="button"
            className="sidebar-project__toggle"
            aria-expanded={!folded}
            aria-label={t(folded ? 'project.showChats' : 'project.hideChats', { name: project.name })}
            onClick={() => sidebarProjectsStore.getState().toggleProject(project.id)}
          >
            <ChevronRight size={14} aria-hidden />
          </button>
        ) : (
          <span className="sidebar-project__toggle" aria-hidden />
        )}
        <Link
          to={`/projects/${encodeURIComponent(project.id)}`}
          className="sidebar-row__link"
          aria-current={active ? 'page' : undefined}
        >
          <span className="sidebar-row__title">{project.name}</span>
        </Link>
      </div>
      {!folded && hasConversations && <ul className="sidebar-project__rows">{children}</ul>}
    </li>
  );
}
