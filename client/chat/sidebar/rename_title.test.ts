import { describe, expect, it } from 'vitest';
import { renamedTitle } from './rename_title';

describe('inline rename', () => {
  it.each([
    ['New plan', 'Old plan', 'New plan'],
    ['  New plan  ', 'Old plan', 'New plan'],
    ['Old plan', 'Old plan', null],
    ['  Old plan ', 'Old plan', null],
    ['', 'Old plan', null],
    ['   \n\t', 'Old plan', null],
    ['A title', '', 'A title'],
    ['Ծրագիր', 'Plan', 'Ծրագիր'],
  ])('%j over %j sends %j', (typed, current, sent) => {
    expect(renamedTitle(typed, current)).toBe(sent);
  });
});
