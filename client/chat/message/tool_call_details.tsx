// What a tool call was given and what it answered, shown when its row is open.
import { useTranslation } from 'react-i18next';
import type { SourceItem, ToolCall } from '../conversations/records';

const SEARCH_TOOLS = new Set(['kb_search', 'project_search']);

const asJson = (value: unknown) => JSON.stringify(value, null, 2);

function Arguments({ args }: { args: Record<string, unknown> }) {
  const { code, ...others } = args;
  const hasCode = typeof code === 'string';
  const rest = hasCode ? others : args;
  return (
    <>
      {hasCode && <pre className="chat-tool__pre chat-tool__code">{code}</pre>}
      {(!hasCode || Object.keys(rest).length > 0) && <pre className="chat-tool__pre">{asJson(rest)}</pre>}
    </>
  );
}

function SourceList({ sources }: { sources: readonly SourceItem[] }) {
  const { t } = useTranslation('chat');
  return (
    <ul className="chat-tool__sources">
      {sources.map((source, index) => (
        <li key={index}>
          <span className="chat-tool__source-name">{source.filename}</span>
          {source.page != null && <span>{t('sources.page', { page: source.page })}</span>}
          <span className="chat-tool__score">{source.score.toFixed(2)}</span>
        </li>
      ))}
    </ul>
  );
}

export function ToolCallDetails({ call, sources }: { call: ToolCall; sources: readonly SourceItem[] }) {
  const { t } = useTranslation('chat');
  const args = call.arguments && typeof call.arguments === 'object' ? call.arguments : {};
  const hasResult = call.result !== null && call.result !== undefined;
  let result = null;
  if (SEARCH_TOOLS.has(call.name) && sources.length > 0) {
    result = <SourceList sources={sources} />;
  } else if (hasResult || call.result_summary) {
    result = <pre className="chat-tool__pre">{hasResult ? asJson(call.result) : call.result_summary}</pre>;
  }
  return (
    <div className="chat-tool__details">
      <p className="chat-tool__heading">{t('tool.arguments')}</p>
      <Arguments args={args} />
      {result ? (
        <>
          <p className="chat-tool__heading">{t('tool.result')}</p>
          {result}
        </>
      ) : (
        call.status === 'running' && <p className="chat-tool__running">{t('tool.running')}</p>
      )}
    </div>
  );
}
