// An answer, top to bottom: the logo on the last one, the automatic-skill badge, the reasoning, the tool calls
// with their deliverables, the text (settling as it streams), the error, the sources, and the actions with the
// usage line.
import { RotateCcw } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { BrandMark } from '../../core/kit';
import { usePhoneLayout } from '../../core/media/media_query';
import { StreamingMarkdown } from '../markdown';
import { ErrorBox } from './error_box';
import { MessageActions } from './message_actions';
import { messageLinkTargets } from './message_link_targets';
import type { MessageRowProps } from './message_row_props';
import { ReasoningBlock } from './reasoning_block';
import { SkillBadge } from './skill_badge';
import { SourceChips } from './source_chips';
import { ToolCalls } from './tool_calls';
import { usageLine } from './usage_line';
import { useRowActions } from './use_row_actions';

export function AssistantMessage({
  message,
  conversationId,
  isLast,
  streaming,
  autoSkillLabel,
  onPinSkill,
  onRegenerate,
}: MessageRowProps) {
  const { t } = useTranslation('chat');
  const phoneLayout = usePhoneLayout();
  const { attach, onClick: toggleActions, shown: actionsShown } = useRowActions();
  const pending = message.pending === true;
  const blank = message.content.trim() === '';
  const targets = useMemo(() => messageLinkTargets(message), [message]);
  const fromProject = message.tool_calls.some((call) => call.name === 'project_search');
  const skillId = message.skill_id;
  const showActions = !streaming && !pending && !blank;
  return (
    <article
      ref={attach}
      className="chat-message chat-message--assistant"
      aria-label={t('message.fromAssistant')}
      aria-busy={pending || undefined}
      onClick={toggleActions}
    >
      {isLast && <BrandMark className="chat-message__logo" />}
      {autoSkillLabel && (
        <SkillBadge
          label={autoSkillLabel}
          onPin={onPinSkill && skillId ? () => onPinSkill(skillId) : undefined}
        />
      )}
      {message.reasoning && (
        <ReasoningBlock reasoning={message.reasoning} reasoningMs={message.reasoning_ms} pending={pending} />
      )}
      <ToolCalls calls={message.tool_calls} sources={message.sources} />
      {(!blank || pending) && (
        <div className="chat-message__text">
          <StreamingMarkdown content={message.content} pending={pending} targets={targets} />
        </div>
      )}
      {message.error && (
        <ErrorBox error={message.error} conversationId={conversationId} messageId={message.id} />
      )}
      {message.sources.length > 0 && (
        <SourceChips sources={message.sources} variant={fromProject ? 'project' : 'knowledge'} />
      )}
      {showActions && (
        <MessageActions
          text={message.content}
          conversationId={conversationId}
          messageId={message.id}
          shown={actionsShown}
          extra={
            isLast && onRegenerate
              ? { label: t('message.regenerate'), icon: <RotateCcw size={14} />, onClick: onRegenerate }
              : undefined
          }
          aside={
            message.usage &&
            !phoneLayout && (
              <span className="chat-message__usage">
                {usageLine(message.usage, message.endpoint_name, t)}
              </span>
            )
          }
        />
      )}
    </article>
  );
}
