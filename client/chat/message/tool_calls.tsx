// The tool calls of an answer in arrival order: one call as its own row, several under a "N steps" row. What
// the calls delivered (files, an artifact) stays visible under them even while the rows are closed.
import { ChevronDown } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import type { SourceItem, ToolCall } from '../conversations/records';
import { Disclosure } from './disclosure';
import { toolDisplayName, toolKeyArgument } from './tool_call_text';
import { ToolCallDetails } from './tool_call_details';
import { groupStatus, useRunningExpansion, type ToolStatus } from './tool_call_state';
import { ToolDeliverables } from './tool_deliverables';
import { ToolIcon } from './tool_icons';

function StatusDot({ status }: { status: ToolStatus }) {
  const { t } = useTranslation('chat');
  return (
    <span
      className={`chat-tool__status chat-tool__status--${status}`}
      role="img"
      aria-label={t(`tool.status.${status}`)}
    />
  );
}

function ToolCallRow({ call, sources }: { call: ToolCall; sources: readonly SourceItem[] }) {
  const { t } = useTranslation('chat');
  const { expanded, toggle } = useRunningExpansion(call.status === 'running');
  const keyArgument = toolKeyArgument(call.arguments);
  return (
    <div className="chat-tool">
      <Disclosure
        expanded={expanded}
        onToggle={toggle}
        buttonClassName="chat-tool__row"
        summary={
          <>
            <ToolIcon name={call.name} />
            <span className="chat-tool__name">{toolDisplayName(call.name, t)}</span>
            <span className="chat-tool__raw">{call.name}</span>
            {keyArgument && <span className="chat-tool__argument">· “{keyArgument}”</span>}
            <span className="chat-tool__meta">
              {call.duration_ms != null && (
                <span>{t('tool.durationMs', { ms: Math.round(call.duration_ms) })}</span>
              )}
              {call.mode === 'prompted' && (
                <span className="chat-tool__prompted" title={t('tool.promptedHint')}>
                  {t('tool.prompted')}
                </span>
              )}
              <StatusDot status={call.status} />
              <ChevronDown size={14} className="chat-tool__chevron" aria-hidden />
            </span>
          </>
        }
      >
        <ToolCallDetails call={call} sources={sources} />
      </Disclosure>
    </div>
  );
}

function ToolCallGroup({ calls, sources }: { calls: readonly ToolCall[]; sources: readonly SourceItem[] }) {
  const { t } = useTranslation('chat');
  const status = groupStatus(calls);
  const { expanded, toggle } = useRunningExpansion(status === 'running');
  return (
    <div className="chat-tool chat-tool--group">
      <Disclosure
        expanded={expanded}
        onToggle={toggle}
        buttonClassName="chat-tool__row"
        panelClassName="chat-tool__steps"
        summary={
          <>
            <span className="chat-tool__name">{t('tool.steps', { count: calls.length })}</span>
            <span className="chat-tool__meta">
              <StatusDot status={status} />
              <ChevronDown size={14} className="chat-tool__chevron" aria-hidden />
            </span>
          </>
        }
      >
        {calls.map((call) => (
          <ToolCallRow key={call.id} call={call} sources={sources} />
        ))}
      </Disclosure>
    </div>
  );
}

export function ToolCalls({
  calls,
  sources,
}: {
  calls: readonly ToolCall[];
  sources: readonly SourceItem[];
}) {
  if (calls.length === 0) return null;
  return (
    <div className="chat-tools">
      {calls.length === 1 ? (
        <ToolCallRow call={calls[0]!} sources={sources} />
      ) : (
        <ToolCallGroup calls={calls} sources={sources} />
      )}
      {calls.map((call) => (
        <ToolDeliverables key={call.id} call={call} />
      ))}
    </div>
  );
}
