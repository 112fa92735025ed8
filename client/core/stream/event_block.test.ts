import { describe, expect, it } from 'vitest';
import { parseEventBlock, takeBlocks } from './event_block';

describe('parseEventBlock', () => {
  it.each<[string, string, unknown]>([
    [
      'event and data',
      'event: text_delta\ndata: {"delta":"Hi"}',
      { type: 'text_delta', data: { delta: 'Hi' } },
    ],
    ['no space after the colon', 'event:usage\ndata:{"total":3}', { type: 'usage', data: { total: 3 } }],
    [
      'data lines joined with a line feed',
      'event: sources\ndata: [1,\ndata: 2]',
      { type: 'sources', data: [1, 2] },
    ],
    ['a line feed inside a JSON string makes bad JSON', 'event: error\ndata: "a\ndata: b"', null],
    ['CRLF line ends', 'event: message_end\r\ndata: {}\r', { type: 'message_end', data: {} }],
    [
      'later event line wins',
      'event: usage\nevent: message_start\ndata: {"id":"m1"}',
      { type: 'message_start', data: { id: 'm1' } },
    ],
    [
      'id, retry and unknown fields ignored',
      'id: 7\nretry: 100\nfoo: bar\nevent: usage\ndata: 1',
      { type: 'usage', data: 1 },
    ],
    ['comment lines skipped', ': keep-alive\nevent: usage\n:another\ndata: 2', { type: 'usage', data: 2 }],
    [
      'a bare "data" adds an empty line',
      'event: usage\ndata: [1,\ndata\ndata: 2]',
      { type: 'usage', data: [1, 2] },
    ],
    ['a bare "event" clears the type', 'event: usage\nevent\ndata: 1', null],
    ['only a comment', ': ping', null],
    ['[DONE]', 'event: message_end\ndata: [DONE]', null],
    [
      '[DONE] with surrounding text is data',
      'event: text_delta\ndata: "[DONE]"',
      { type: 'text_delta', data: '[DONE]' },
    ],
    ['no event line: type "message" is dropped', 'data: {"delta":"x"}', null],
    ['unknown type', 'event: ping\ndata: {}', null],
    ['type is case-sensitive', 'event: Text_Delta\ndata: {}', null],
    ['no data line', 'event: message_end', null],
    ['empty data value is bad JSON', 'event: usage\ndata:', null],
    ['bad JSON', 'event: text_delta\ndata: {"delta":', null],
    ['lone carriage return is not a line break', 'event: usage\rdata: 1', null],
    ['empty block', '', null],
    [
      'multi-byte text',
      'event: text_delta\ndata: {"delta":"Բարև мир 👋"}',
      { type: 'text_delta', data: { delta: 'Բարև мир 👋' } },
    ],
  ])('%s', (_name, block, expected) => {
    expect(parseEventBlock(block)).toEqual(expected);
  });
});

describe('takeBlocks', () => {
  it.each<[string, string, string[], string]>([
    ['LF LF', 'a\n\nb', ['a'], 'b'],
    ['CR LF CR LF', 'a\r\n\r\nb', ['a'], 'b'],
    ['CR LF LF', 'a\r\n\nb', ['a'], 'b'],
    ['LF CR LF', 'a\n\r\nb', ['a'], 'b'],
    ['CR CR is no separator', 'a\r\rb', [], 'a\r\rb'],
    ['a half separator waits', 'a\r\n\r', [], 'a\r\n\r'],
    ['several blocks and an empty one', 'a\n\n\n\nb\n\nc', ['a', '', 'b'], 'c'],
    ['three line feeds leave one for the next block', 'a\n\n\nb', ['a'], '\nb'],
  ])('%s', (_name, buffer, blocks, rest) => {
    expect(takeBlocks(buffer)).toEqual({ blocks, rest });
  });
});
