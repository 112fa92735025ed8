// The framing of the chat's event stream: cutting the text into blocks at blank lines, and reading one block
// into an event of a known type with parsed JSON data.

export const STREAM_EVENT_TYPES = [
  'skill_selected',
  'message_start',
  'reasoning_delta',
  'text_delta',
  'tool_call_start',
  'tool_call_end',
  'sources',
  'usage',
  'message_end',
  'error',
] as const;

export type StreamEventType = (typeof STREAM_EVENT_TYPES)[number];

export interface StreamEvent {
  type: StreamEventType;
  data: unknown;
}

/** The end of the stream some servers send; the stream itself goes on until the server closes it. */
const DONE_MARKER = '[DONE]';

/** Two line feeds in a row, each optionally after a carriage return. A carriage return alone breaks nothing. */
const BLANK_LINE = /\r?\n\r?\n/;

function isKnownType(type: string): type is StreamEventType {
  return (STREAM_EVENT_TYPES as readonly string[]).includes(type);
}

/** Splits off every complete block; the unfinished tail stays behind for the next chunk. */
export function takeBlocks(buffer: string): { blocks: string[]; rest: string } {
  const blocks: string[] = [];
  let rest = buffer;
  for (let match = BLANK_LINE.exec(rest); match; match = BLANK_LINE.exec(rest)) {
    blocks.push(rest.slice(0, match.index));
    rest = rest.slice(match.index + match[0].length);
  }
  return { blocks, rest };
}

function parseField(line: string): [name: string, value: string] {
  const colon = line.indexOf(':');
  if (colon === -1) return [line, ''];
  const value = line.slice(colon + 1);
  return [line.slice(0, colon), value.startsWith(' ') ? value.slice(1) : value];
}

/** One block to one event; comments, "[DONE]", unknown types, blocks without data and bad JSON give null. */
export function parseEventBlock(block: string): StreamEvent | null {
  let type = 'message';
  const dataLines: string[] = [];
  for (const rawLine of block.split('\n')) {
    const line = rawLine.endsWith('\r') ? rawLine.slice(0, -1) : rawLine;
    if (line === '' || line.startsWith(':')) continue;
    const [name, value] = parseField(line);
    if (name === 'event') type = value;
    else if (name === 'data') dataLines.push(value);
  }
  if (dataLines.length === 0) return null;
  const data = dataLines.join('\n');
  if (data === DONE_MARKER || !isKnownType(type)) return null;
  try {
    return { type, data: JSON.parse(data) as unknown };
  } catch {
    return null;
  }
}
