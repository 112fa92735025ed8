// The conversation as a thread: folded messages behind the compacted divider, then the rest, the sentinel that
// tells whether the user is at the end, and the button that brings them back there.
import { ArrowDown } from 'lucide-react';
import { lazy, memo, Suspense, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { IconButton, Spinner } from '../../core/kit';
import type { ChatMessage } from '../conversations/records';
import { LazyRow } from './lazy_row';
import { useFollowing } from './use_following';

// Only a compacted conversation has folded messages.
const CompactedDivider = lazy(() =>
  import('./compacted_divider').then((module) => ({ default: module.CompactedDivider })),
);

/** The newest rows are always drawn in full, so the end of the thread never waits for an observer. */
const PINNED_TAIL = 6;

export type RenderRow = (message: ChatMessage, state: { isLast: boolean; streaming: boolean }) => ReactNode;

export interface ThreadProps {
  conversationKey: string;
  messages: readonly ChatMessage[];
  streaming: boolean;
  loading: boolean;
  summary: string | undefined;
  /** Keep it stable between renders (a callback): a row is drawn again only when its message, its place or
   *  this function changes, so typing in the composer or a streaming answer leaves the other rows alone. */
  renderRow: RenderRow;
  /** Where the composer goes, under the thread. */
  footer: ReactNode;
}

export const rowKey = (message: ChatMessage) => message.client_key ?? message.id;

interface ThreadRowProps {
  message: ChatMessage;
  isLast: boolean;
  streaming: boolean;
  pinned: boolean;
  root: HTMLElement | null;
  renderRow: RenderRow;
}

const ThreadRow = memo(function ThreadRow({
  message,
  isLast,
  streaming,
  pinned,
  root,
  renderRow,
}: ThreadRowProps) {
  return (
    <LazyRow id={rowKey(message)} messageId={message.id} root={root} pinned={pinned}>
      {renderRow(message, { isLast, streaming })}
    </LazyRow>
  );
});

export function Thread({
  conversationKey,
  messages,
  streaming,
  loading,
  summary,
  renderRow,
  footer,
}: ThreadProps) {
  const { t } = useTranslation('chat');
  const [dividerOpen, setDividerOpen] = useState(false);
  const [dividerKey, setDividerKey] = useState(conversationKey);
  if (dividerKey !== conversationKey) {
    setDividerKey(conversationKey);
    setDividerOpen(false);
  }
  const visible = messages.filter((message) => message.role !== 'tool');
  const folded = visible.filter((message) => message.folded);
  const open = visible.filter((message) => !message.folded);
  const lastAnswer = open.findLast((message) => message.role === 'assistant');
  const growth = visible.length + (visible.at(-1)?.content.length ?? 0);
  const { following, setScroller, setSentinel, scroller, returnToEnd } = useFollowing({
    conversationKey,
    growth,
    streaming,
  });

  const row = (message: ChatMessage, index: number, list: readonly ChatMessage[], inFold: boolean) => {
    const isLast = !inFold && message === lastAnswer;
    return (
      <ThreadRow
        key={rowKey(message)}
        message={message}
        isLast={isLast}
        streaming={isLast && streaming}
        pinned={!inFold && index >= list.length - PINNED_TAIL}
        root={scroller}
        renderRow={renderRow}
      />
    );
  };

  return (
    <div className="chat-thread-area">
      <div
        className="chat-thread"
        ref={setScroller}
        role="log"
        aria-label={t('thread.label')}
        aria-busy={streaming}
      >
        <div className="chat-thread__column">
          {loading && visible.length === 0 ? (
            <div className="chat-thread__loading">
              <Spinner />
            </div>
          ) : (
            <>
              {folded.length > 0 && (
                <Suspense fallback={null}>
                  <CompactedDivider
                    count={folded.length}
                    summary={summary}
                    open={dividerOpen}
                    onToggle={() => setDividerOpen((value) => !value)}
                  >
                    {folded.map((message, index) => row(message, index, folded, true))}
                  </CompactedDivider>
                </Suspense>
              )}
              {open.map((message, index) => row(message, index, open, false))}
            </>
          )}
          <div ref={setSentinel} className="chat-thread__sentinel" aria-hidden="true" />
        </div>
      </div>
      <div className="chat-thread-area__footer">
        {!following && visible.length > 0 && (
          <IconButton
            className="chat-thread__latest"
            label={t('thread.scrollToLatest')}
            variant="secondary"
            icon={<ArrowDown size={16} />}
            onClick={returnToEnd}
          />
        )}
        {footer}
      </div>
    </div>
  );
}
