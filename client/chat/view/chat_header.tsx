// The thread's header: where the conversation lives (its project), its title, whether an answer is being
// written, and its chat data.
import { Files, SquarePen } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Link, useNavigate } from 'react-router';
import { Badge, Button, IconButton, Spinner } from '../../core/kit';
import { MenuButton } from '../../core/drawer/menu_button';

export interface ChatHeaderProps {
  title: string | undefined;
  project: { id: string; name: string } | undefined;
  streaming: boolean;
  phoneLayout: boolean;
  /** Present when a conversation is open. */
  assetCount?: number;
  onOpenChatData?: () => void;
}

export function ChatHeader({
  title,
  project,
  streaming,
  phoneLayout,
  assetCount,
  onOpenChatData,
}: ChatHeaderProps) {
  const { t } = useTranslation(['chat', 'sidebar']);
  const navigate = useNavigate();
  return (
    <header className="chat-header">
      <MenuButton />
      <nav className="chat-header__title" aria-label={t('header.location')}>
        {project && !phoneLayout && (
          <>
            <Link to={`/projects/${encodeURIComponent(project.id)}`} className="chat-header__project">
              {project.name}
            </Link>
            <span className="chat-header__separator" aria-hidden="true">
              /
            </span>
          </>
        )}
        <h1 className="chat-header__name text-ui">{title || t('sidebar:newChat')}</h1>
      </nav>
      {streaming && (
        <span className="chat-header__generating text-meta" role="status">
          <Spinner size="sm" decorative />
          {!phoneLayout && t('header.generating')}
        </span>
      )}
      <div className="chat-header__actions">
        {phoneLayout && (
          <IconButton
            label={t('sidebar:newChat')}
            icon={<SquarePen size={16} />}
            onClick={() => void navigate('/chat')}
          />
        )}
        {onOpenChatData && (
          <Button
            size="sm"
            variant="ghost"
            leadingIcon={<Files size={16} />}
            aria-label={assetCount ? t('header.chatDataCount', { total: assetCount }) : t('header.chatData')}
            onClick={onOpenChatData}
          >
            {!phoneLayout && t('header.chatData')}
            {assetCount ? <Badge tone="accent">{assetCount}</Badge> : null}
          </Button>
        )}
      </div>
    </header>
  );
}
