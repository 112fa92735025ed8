import { describe, expect, it } from 'vitest';
import { dragDismisses, dragSpeed } from './lightbox_gesture';
import { reasoningSeconds } from './reasoning_block';
import { sourceChipTitle } from './source_chips';
import { groupStatus } from './tool_call_state';

describe('status of a group of tool calls', () => {
  it.each([
    [['done', 'done'], 'done'],
    [['done', 'running'], 'running'],
    [['error', 'running'], 'running'],
    [['done', 'error'], 'error'],
    [['error', 'error', 'done'], 'error'],
    [[], 'done'],
  ] as const)('%j → %s', (statuses, expected) => {
    expect(groupStatus(statuses.map((status) => ({ status })))).toBe(expected);
  });
});

describe('reasoning time', () => {
  it.each([
    [0, 1],
    [400, 1],
    [1499, 1],
    [1500, 2],
    [61_000, 61],
  ])('%d ms → %d s', (ms, seconds) => {
    expect(reasoningSeconds(ms)).toBe(seconds);
  });
});

describe('dragging the lightbox image', () => {
  it.each([
    [
      'a slow drag past the distance',
      [
        [0, 0],
        [60, 200],
        [111, 400],
      ],
      true,
    ],
    [
      'a slow drag short of the distance',
      [
        [0, 0],
        [60, 200],
        [110, 400],
      ],
      false,
    ],
    [
      'a fast downward flick',
      [
        [0, 0],
        [10, 10],
        [20, 20],
      ],
      true,
    ],
    [
      'a flick just under the speed',
      [
        [0, 0],
        [7, 10],
      ],
      false,
    ],
    [
      'a fast upward flick',
      [
        [0, 0],
        [-30, 10],
      ],
      false,
    ],
    [
      'far down, then back up',
      [
        [0, 0],
        [200, 100],
        [40, 300],
      ],
      false,
    ],
    ['a press without movement', [[0, 0]], false],
    [
      'two samples at one instant',
      [
        [0, 5],
        [50, 5],
      ],
      false,
    ],
  ])('%s', (_, points, dismisses) => {
    const samples = points.map(([offset, time]) => ({ offset: offset!, time: time! }));
    expect(dragDismisses(samples)).toBe(dismisses);
  });

  it('measures the speed over the last two samples only', () => {
    expect(
      dragSpeed([
        { offset: 0, time: 0 },
        { offset: 100, time: 50 },
        { offset: 101, time: 100 },
      ]),
    ).toBe(20);
  });
});

describe('source chip title', () => {
  const group = { document_id: 'd', filename: 'a.pdf', page: null, score: 0.77, count: 2 };
  it.each([
    [null, 'score 0.77'],
    ['Policies', 'score 0.77'],
    ['Policies/HR', 'Policies/HR · score 0.77'],
    ['C:\\share\\legal\\contracts', 'C:/share/legal/contracts · score 0.77'],
  ])('path %j → %s', (path, title) => {
    expect(sourceChipTitle({ ...group, path }, 'score 0.77')).toBe(title);
  });
});
