import { describe, expect, it } from 'vitest';
import { SaveLedger } from './save_ledger';

// Each step: begin a change to a value (by its letter), or settle the nth change begun (true = it succeeded).
type Step = ['begin', string] | ['settle', number, boolean];

describe('SaveLedger', () => {
  it.each<[string, Step[], (string | undefined)[]]>([
    [
      'a lone failure returns to the start',
      [
        ['begin', 'a'],
        ['settle', 0, false],
      ],
      ['start'],
    ],
    [
      'a lone success keeps its value',
      [
        ['begin', 'a'],
        ['settle', 0, true],
      ],
      ['a'],
    ],
    [
      'three changes, the middle one failing, show the last',
      [
        ['begin', 'a'],
        ['begin', 'b'],
        ['begin', 'c'],
        ['settle', 1, false],
        ['settle', 2, true],
        ['settle', 0, true],
      ],
      ['c', 'c', 'c'],
    ],
    [
      'the last failing after the first succeeded shows the middle one still waiting',
      [
        ['begin', 'a'],
        ['begin', 'b'],
        ['begin', 'c'],
        ['settle', 0, true],
        ['settle', 2, false],
      ],
      ['c', 'b'],
    ],
    [
      'a settle for a change the ledger no longer holds gives nothing',
      [
        ['begin', 'a'],
        ['settle', 0, false],
        ['settle', 0, false],
      ],
      ['start', undefined],
    ],
    [
      'a new change after everything settled starts from the value shown',
      [
        ['begin', 'a'],
        ['settle', 0, true],
        ['begin', 'b'],
        ['settle', 1, false],
      ],
      ['a', 'a'],
    ],
  ])('%s', (_name, steps, shown) => {
    const ledger = new SaveLedger<string>();
    let current = 'start';
    const begun: ReturnType<SaveLedger<string>['begin']>[] = [];
    const seen: (string | undefined)[] = [];
    for (const step of steps) {
      if (step[0] === 'begin') {
        begun.push(ledger.begin('font', current, step[1]));
        current = step[1];
      } else {
        const value = ledger.settle(begun[step[1]]!, step[2]);
        seen.push(value);
        if (value !== undefined) current = value;
      }
    }
    expect(seen).toEqual(shown);
  });

  it('keeps fields apart and forgets everything on clear', () => {
    const ledger = new SaveLedger<string>();
    const font = ledger.begin('font', 'inter', 'serif');
    const language = ledger.begin('language', 'en', 'ru');
    expect(ledger.settle(font, false)).toBe('inter');
    ledger.clear();
    expect(ledger.settle(language, false)).toBeUndefined();
  });
});
