import { describe, expect, it } from 'vitest';
import type { StreamEvent } from '../../core/stream/event_stream';
import type { ChatMessage } from '../conversations/records';
import { foldEvent, type FoldContext } from './event_folding';
import { ReasoningTimers } from './reasoning_timers';

const placeholder = (fields: Partial<ChatMessage> = {}): ChatMessage => ({
  id: 'local-assistant-1',
  client_key: 'assistant-1-x',
  role: 'assistant',
  content: 'Hello',
  attachments: [],
  tool_calls: [
    {
      id: 't1',
      name: 'kb_search',
      arguments: {},
      result: null,
      status: 'running',
      duration_ms: null,
      mode: 'prompted',
    },
  ],
  sources: [],
  created_at: '2026-01-01T00:00:00.000Z',
  usage: null,
  pending: true,
  ...fields,
});

function context(timers = new ReasoningTimers(), now = 1000): FoldContext {
  return {
    conversationId: 'c1',
    now,
    timers,
    errorText: (code, message) => (code === 'context_length' ? 'too long' : String(message)),
  };
}

const event = (type: StreamEvent['type'], data: unknown): StreamEvent => ({ type, data });

describe('foldEvent', () => {
  it.each<[string, StreamEvent, Partial<ChatMessage>]>([
    [
      'skill_selected names the skill',
      event('skill_selected', { skill_id: 's1', name: 'Writer' }),
      { skill_id: 's1', skill_name: 'Writer' },
    ],
    [
      'message_start takes the server id',
      event('message_start', { message_id: 'm9', model: 'demo', endpoint_name: 'E' }),
      { id: 'm9', model: 'demo', endpoint_name: 'E' },
    ],
    [
      'message_start without an endpoint clears it',
      event('message_start', { message_id: 'm9', model: 'demo' }),
      { id: 'm9', endpoint_name: undefined },
    ],
    ['text_delta appends', event('text_delta', { delta: ' world' }), { content: 'Hello world' }],
    ['text_delta with no text changes nothing', event('text_delta', { delta: 5 }), { content: 'Hello' }],
    [
      'reasoning_delta appends to absent reasoning',
      event('reasoning_delta', { delta: 'hmm' }),
      { reasoning: 'hmm' },
    ],
    [
      'sources replace the list',
      event('sources', { items: [{ filename: 'a.pdf', page: 2, score: 0.5 }] }),
      { sources: [{ filename: 'a.pdf', page: 2, score: 0.5 }] },
    ],
    [
      'usage is kept whole',
      event('usage', { prompt_tokens: 3, completion_tokens: 4, tokens_per_s: null, ttft_ms: 9 }),
      { usage: { prompt_tokens: 3, completion_tokens: 4, tokens_per_s: null, ttft_ms: 9 } },
    ],
    ['message_end ends pending', event('message_end', {}), { pending: false }],
    [
      'error stores the text',
      event('error', { code: 'context_length', message: 'x' }),
      { error: 'too long' },
    ],
    [
      'error with another code keeps its message',
      event('error', { code: 'boom', message: 'Server said no' }),
      { error: 'Server said no' },
    ],
  ])('%s', (_name, incoming, expected) => {
    const { message } = foldEvent(placeholder(), incoming, context());
    expect(message).toMatchObject(expected);
  });

  it('tool_call_start appends a running call', () => {
    const { message } = foldEvent(
      placeholder(),
      event('tool_call_start', { tool_call_id: 't2', name: 'web', arguments: { q: 'x' } }),
      context(),
    );
    expect(message.tool_calls).toHaveLength(2);
    expect(message.tool_calls[1]).toEqual({
      id: 't2',
      name: 'web',
      arguments: { q: 'x' },
      result: null,
      status: 'running',
      duration_ms: null,
      mode: undefined,
    });
  });

  it.each([
    ['files', { files: [{ id: 'f' }] }, true],
    ['an artifact', { artifact_id: 'a1' }, true],
    ['an empty file list', { files: [] }, false],
    ['no result', undefined, false],
  ])('tool_call_end with %s reports changed chat data: %s', (_name, result, changed) => {
    const outcome = foldEvent(
      placeholder(),
      event('tool_call_end', {
        tool_call_id: 't1',
        status: 'done',
        duration_ms: 12,
        result_summary: 'ok',
        result,
      }),
      context(),
    );
    expect(outcome.message.tool_calls[0]).toEqual({
      id: 't1',
      name: 'kb_search',
      arguments: {},
      status: 'done',
      duration_ms: 12,
      result_summary: 'ok',
      mode: 'prompted',
      result: result ?? null,
    });
    expect(Boolean(outcome.assetsChanged)).toBe(changed);
  });

  it('tool_call_end for an unknown id changes no call but still reports new files', () => {
    const before = placeholder();
    const outcome = foldEvent(
      before,
      event('tool_call_end', { tool_call_id: 'nope', status: 'done', result: { files: [{}] } }),
      context(),
    );
    expect(outcome.message.tool_calls).toEqual(before.tool_calls);
    expect(outcome.assetsChanged).toBe(true);
  });

  it('only an error event asks for a toast', () => {
    expect(foldEvent(placeholder(), event('error', { message: 'bad' }), context()).error).toBe('bad');
    expect(foldEvent(placeholder(), event('text_delta', { delta: 'x' }), context()).error).toBeUndefined();
  });

  it('adds an interrupted reasoning stretch into one duration', () => {
    const timers = new ReasoningTimers();
    let message = placeholder({ content: '' });
    message = foldEvent(message, event('reasoning_delta', { delta: 'a' }), context(timers, 1000)).message;
    message = foldEvent(message, event('reasoning_delta', { delta: 'b' }), context(timers, 1100)).message;
    message = foldEvent(
      message,
      event('tool_call_start', { tool_call_id: 't2', name: 'x' }),
      context(timers, 1300),
    ).message;
    expect(message.reasoning_ms).toBe(300);
    message = foldEvent(message, event('reasoning_delta', { delta: 'c' }), context(timers, 2000)).message;
    expect(message.reasoning_ms).toBeUndefined();
    message = foldEvent(message, event('text_delta', { delta: 'done' }), context(timers, 2050)).message;
    expect(message).toMatchObject({ reasoning: 'abc', reasoning_ms: 350, content: 'done' });
  });
});
