import { describe, expect, it } from 'vitest';
import type { ChatSkill, ModelRecord } from '../conversations/records';
import { reconcileModel, reconcileSkill } from './choices';

const model = (id: string, healthy: boolean | null): ModelRecord => ({ id, healthy });
const standard = (id: string, healthy: boolean | null): ModelRecord => ({ id, healthy, is_default: true });
const skill = (id: string): ChatSkill => ({ id, name: id, description: '' });

describe('reconcileModel', () => {
  it.each([
    ['unhealthy A, healthy B and nothing remembered: B', null, [model('A', false), model('B', true)], 'B'],
    [
      'a remembered model the list lacks and none healthy: the first',
      'gone',
      [model('A', false), model('B', null)],
      'A',
    ],
    [
      'a remembered model the list has stays, even unhealthy',
      'A',
      [model('A', false), model('B', true)],
      'A',
    ],
    [
      'a remembered model the list lacks: the first healthy',
      'gone',
      [model('A', null), model('B', true)],
      'B',
    ],
    [
      'nothing remembered: the default model, though listed after a healthy one',
      null,
      [model('A', true), standard('D', true)],
      'D',
    ],
    [
      'nothing remembered and the default not checked yet: the default',
      null,
      [model('A', true), standard('D', null)],
      'D',
    ],
    [
      'nothing remembered and the default offline: the first healthy',
      null,
      [standard('D', false), model('A', null), model('B', true)],
      'B',
    ],
    ['a remembered model the list lacks: the default', 'gone', [model('A', true), standard('D', true)], 'D'],
    [
      'a remembered model the list has wins over the default',
      'A',
      [model('A', true), standard('D', true)],
      'A',
    ],
    ['no list yet keeps the choice', 'A', undefined, 'A'],
    ['an empty list keeps the choice', 'A', [], 'A'],
  ])('%s', (_name, chosen, models, expected) => {
    expect(reconcileModel(chosen, models)).toBe(expected);
  });
});

describe('reconcileSkill', () => {
  it.each([
    ['nothing chosen and a list: auto', null, [skill('s1')], 'auto'],
    ['a chosen id the list lacks stays', 's9', [skill('s1')], 's9'],
    ['nothing chosen and an empty list stays empty', null, [], null],
    ['nothing chosen and no list yet', null, undefined, null],
  ])('%s', (_name, chosen, skills, expected) => {
    expect(reconcileSkill(chosen, skills)).toBe(expected);
  });
});
