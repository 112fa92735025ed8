import { describe, expect, it } from 'vitest';
import { activeSectionAfter } from './active_section';

const ORDER = ['what', 'chatting', 'skills', 'knowledge'];

describe('activeSectionAfter', () => {
  it.each<[string, string[], string, string]>([
    ['the only overlapping section', ['skills'], 'what', 'skills'],
    [
      'the first in page order, whatever order the set was filled in',
      ['knowledge', 'chatting'],
      'what',
      'chatting',
    ],
    ['unchanged when none overlaps', [], 'skills', 'skills'],
    ['an id the page does not have is ignored', ['elsewhere'], 'chatting', 'chatting'],
    ['the current one when it still overlaps first', ['what', 'chatting'], 'what', 'what'],
  ])('%s', (_name, overlapping, current, active) => {
    expect(activeSectionAfter(ORDER, new Set(overlapping), current)).toBe(active);
  });
});
