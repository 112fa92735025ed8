import { describe, expect, it } from 'vitest';
import {
  advanceStream,
  EMPTY_STREAM,
  KEPT_CHUNKS,
  settledEnd,
  streamTail,
  type StreamCutState,
} from './stream_cut';

function feed(text: string, size: number, from: StreamCutState = EMPTY_STREAM): StreamCutState {
  let state = from;
  for (let end = size; end < text.length + size; end += size)
    state = advanceStream(state, text.slice(0, end));
  return state;
}

const settled = (text: string, size = text.length) => {
  const state = feed(text, size);
  return text.slice(0, settledEnd(state));
};

describe('the cut between settled Markdown and the streaming tail', () => {
  it.each([
    ['one paragraph, nothing settled yet', 'Hello\nworld', ''],
    ['a paragraph and half of the next', 'First.\n\nSecond half', 'First.\n\n'],
    ['a blank line at the very start settles nothing', '\nText', ''],
    ['white space counts as blank', 'A\n \t \nB', 'A\n \t \n'],
    ['the last of several blank lines', 'A\n\nB\n\nC', 'A\n\nB\n\n'],
    ['an incomplete blank line is not scanned yet', 'A\n', ''],
    ['a blank line inside a backtick fence', 'Intro\n\n```js\na\n\nb', 'Intro\n\n'],
    ['a closed fence and a blank line after it', '```\na\n\nb\n```\n\nTail', '```\na\n\nb\n```\n\n'],
    ['a tilde fence', '~~~\na\n\nb\n~~~\n\nx', '~~~\na\n\nb\n~~~\n\n'],
    ['backticks do not close a tilde fence', '~~~\n```\n\nstill code', ''],
    ['a shorter run does not close a longer fence', '````\n```\n\ncode', ''],
    ['a closing run followed by text does not close', '```\n``` not\n\ncode', ''],
    ['backticks in the info text make no fence', '```a`b\n\nafter', '```a`b\n\n'],
    ['three blanks before a fence still open it', '   ```\n\ncode', ''],
    ['four blanks before backticks are no fence', 'x\n    ```\n\nafter', 'x\n    ```\n\n'],
    ['CRLF line ends', 'A\r\n\r\nB', 'A\r\n\r\n'],
  ])('%s', (_name, text, expected) => {
    expect(settled(text)).toBe(expected);
  });

  it.each([1, 3, 7, 20])(
    'settles the same text whether it arrives whole or in %i-character chunks',
    (size) => {
      const text = 'Intro line\n\n```py\nx = 1\n\ny = 2\n```\n\n- a\n- b\n\n~~~\n\n~~~\n\nEnd of the answer.';
      expect(settledEnd(feed(text, size))).toBe(settledEnd(feed(text, text.length)));
    },
  );

  it('adds at most one settled segment per update, ending at its last cut', () => {
    const state = advanceStream(feed('A\n\n', 4), 'A\n\nB\n\nC\n\nD');
    expect(state.cuts).toEqual([3, 9]);
  });

  it('starts over when the text is replaced by one that does not continue it', () => {
    const first = feed('Old answer.\n\nMore of it', 4);
    const replaced = advanceStream(first, 'New');
    expect(replaced.cuts).toEqual([]);
    expect(replaced.chunks).toEqual([{ index: 0, start: 0, end: 3 }]);
    expect(streamTail(replaced)).toEqual({ head: '', pieces: [{ key: 0, text: 'New' }] });
  });

  it('keeps only the newest chunks and fades in the last two', () => {
    const state = feed('abcdefghijklmnopqrstuvwxyz', 2);
    expect(state.chunks).toHaveLength(KEPT_CHUNKS);
    expect(state.chunks[0]).toEqual({ index: 5, start: 10, end: 12 });
    expect(streamTail(state)).toEqual({
      head: 'abcdefghijklmnopqrstuv',
      pieces: [
        { key: 11, text: 'wx' },
        { key: 12, text: 'yz' },
      ],
    });
  });

  it('never shows settled text again in the tail', () => {
    const state = feed('Settled.\n\nTail', 12);
    expect(streamTail(state)).toEqual({
      head: '',
      pieces: [
        { key: 0, text: 'Ta' },
        { key: 1, text: 'il' },
      ],
    });
  });

  it('scans each character once however many updates arrive', () => {
    const text = 'word '.repeat(2000) + '\n\n';
    const state = feed(text, 1);
    expect(state.scanFrom).toBe(text.length);
    expect(settledEnd(state)).toBe(text.length);
  });
});
