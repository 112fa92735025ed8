// What each stream event does to the answer being written (always the last message of its conversation). The
// fold is pure apart from the reasoning timers; what must happen outside the message (a toast, the chat data
// refreshed) comes back as part of the outcome.
import type { StreamEvent } from '../../core/stream/event_stream';
import type { ChatMessage, SourceItem, ToolCall, Usage } from '../conversations/records';
import type { ReasoningTimers } from './reasoning_timers';

export interface FoldContext {
  conversationId: string;
  now: number;
  timers: ReasoningTimers;
  /** The text shown for an "error" event. */
  errorText: (code: unknown, message: unknown) => string;
}

export interface FoldOutcome {
  message: ChatMessage;
  /** Shown in an error toast. */
  error?: string;
  /** A tool produced files or an artifact, so the conversation's chat data changed. */
  assetsChanged?: boolean;
}

type Data = Record<string, unknown>;

const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const optionalText = (value: unknown): string | undefined => (typeof value === 'string' ? value : undefined);

function finishReasoning(message: ChatMessage, context: FoldContext): ChatMessage {
  const total = context.timers.finish(context.conversationId, context.now);
  return total === undefined ? message : { ...message, reasoning_ms: total };
}

function producedAssets(result: unknown): boolean {
  if (!result || typeof result !== 'object') return false;
  const { files, artifact_id: artifactId } = result as Data;
  return (Array.isArray(files) && files.length > 0) || typeof artifactId === 'string';
}

function endToolCall(calls: readonly ToolCall[], data: Data): ToolCall[] {
  return calls.map((call) =>
    call.id === data.tool_call_id
      ? {
          ...call,
          status: data.status as ToolCall['status'],
          duration_ms: (data.duration_ms as number | null | undefined) ?? null,
          result_summary: optionalText(data.result_summary),
          mode: data.mode === undefined ? call.mode : optionalText(data.mode),
          result: data.result ?? null,
        }
      : call,
  );
}

export function foldEvent(message: ChatMessage, event: StreamEvent, context: FoldContext): FoldOutcome {
  const data = (event.data && typeof event.data === 'object' ? event.data : {}) as Data;
  switch (event.type) {
    case 'skill_selected':
      return {
        message: { ...message, skill_id: optionalText(data.skill_id), skill_name: optionalText(data.name) },
      };
    case 'message_start':
      return {
        message: {
          ...message,
          id: text(data.message_id) || message.id,
          model: optionalText(data.model),
          endpoint_name: optionalText(data.endpoint_name),
        },
      };
    case 'reasoning_delta': {
      context.timers.start(context.conversationId, message.reasoning_ms ?? 0, context.now);
      const { reasoning_ms: _cleared, ...rest } = message;
      return { message: { ...rest, reasoning: (message.reasoning ?? '') + text(data.delta) } };
    }
    case 'text_delta': {
      const finished = finishReasoning(message, context);
      return { message: { ...finished, content: finished.content + text(data.delta) } };
    }
    case 'tool_call_start': {
      const finished = finishReasoning(message, context);
      const call: ToolCall = {
        id: text(data.tool_call_id),
        name: text(data.name),
        arguments: (data.arguments as Record<string, unknown> | undefined) ?? {},
        result: null,
        status: 'running',
        duration_ms: null,
        mode: optionalText(data.mode),
      };
      return { message: { ...finished, tool_calls: [...finished.tool_calls, call] } };
    }
    case 'tool_call_end':
      return {
        message: { ...message, tool_calls: endToolCall(message.tool_calls, data) },
        assetsChanged: producedAssets(data.result),
      };
    case 'sources':
      return {
        message: { ...message, sources: Array.isArray(data.items) ? (data.items as SourceItem[]) : [] },
      };
    case 'usage':
      return { message: { ...message, usage: data as unknown as Usage } };
    case 'message_end':
      return { message: { ...finishReasoning(message, context), pending: false } };
    case 'error': {
      const error = context.errorText(data.code, data.message);
      return { message: { ...finishReasoning(message, context), error }, error };
    }
  }
}
