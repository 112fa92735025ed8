import { describe, expect, it } from 'vitest';
import { departmentFormFrom, departmentWriteBody, instructionsPreview } from './department_form';

describe('instructions cell', () => {
  const ninety = 'a'.repeat(90);
  it.each<[string, string | null, string | null]>([
    ['null is none', null, null],
    ['empty is none', '', null],
    ['only blanks and line breaks are none', ' \n\t  \r\n', null],
    ['runs of white space become one blank', '  Cite\n\n the   policy.\t', 'Cite the policy.'],
    ['exactly 90 characters stay whole', ninety, ninety],
    ['91 characters are cut after 90', `${ninety}b`, `${ninety}…`],
    ['the cut counts characters, not code units', `${'ж'.repeat(89)}😀😀`, `${'ж'.repeat(89)}😀…`],
    ['collapsing happens before counting', `${'a '.repeat(45)}   `, 'a '.repeat(45).trim()],
  ])('%s', (_name, instructions, expected) => {
    expect(instructionsPreview(instructions)).toBe(expected);
  });
});

describe('department write body', () => {
  it.each<[string, { name: string; instructions: string }, { name: string; instructions: string }]>([
    ['the name is trimmed', { name: '  Risk ', instructions: 'x' }, { name: 'Risk', instructions: 'x' }],
    [
      'instructions are sent as typed',
      { name: 'Risk', instructions: '  Be brief.\n' },
      { name: 'Risk', instructions: '  Be brief.\n' },
    ],
    [
      'blank instructions are not emptied',
      { name: 'Ops', instructions: '   ' },
      { name: 'Ops', instructions: '   ' },
    ],
  ])('%s', (_name, form, expected) => {
    expect(departmentWriteBody(form)).toEqual(expected);
  });

  it('fills the form from a record without instructions', () => {
    expect(departmentFormFrom({ id: 'd1', name: 'Risk', instructions: null })).toEqual({
      name: 'Risk',
      instructions: '',
    });
  });
});
