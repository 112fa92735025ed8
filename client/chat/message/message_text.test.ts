import type { TFunction } from 'i18next';
import { beforeAll, describe, expect, it } from 'vitest';
import { pathLabel } from '../../core/path_label';
import { i18n, loadNamespaces } from '../../core/i18n/i18n';
import { groupSources } from './source_groups';
import { toolDisplayName, toolKeyArgument } from './tool_call_text';
import { groupDigits, usageLine } from './usage_line';

let t: TFunction;
beforeAll(async () => {
  await loadNamespaces(['chat']);
  t = i18n.getFixedT('en');
});

describe('usage line', () => {
  it.each([
    [{ prompt_tokens: 12345, completion_tokens: 678 }, undefined, '13 023 tok'],
    [{ prompt_tokens: 0, completion_tokens: 0, tokens_per_s: null, ttft_ms: null }, undefined, '0 tok'],
    [{ prompt_tokens: 1, completion_tokens: 998, tokens_per_s: 41.6 }, undefined, '999 tok · 42 tok/s'],
    [{ prompt_tokens: 1000, completion_tokens: 0, ttft_ms: 1234.4 }, undefined, '1 000 tok · ttft 1 234 ms'],
    [
      {
        prompt_tokens: 1_000_000,
        completion_tokens: 234_567,
        tokens_per_s: 0,
        ttft_ms: 0,
        endpoint_name: 'usage-endpoint',
      },
      'gpu-1',
      '1 234 567 tok · 0 tok/s · ttft 0 ms · gpu-1',
    ],
    [{ prompt_tokens: 5, completion_tokens: 5, endpoint_name: 'from-usage' }, '', '10 tok · from-usage'],
  ])('%j with endpoint %j → %s', (usage, endpoint, expected) => {
    expect(usageLine(usage, endpoint, t)).toBe(expected);
  });

  it.each([
    [0, '0'],
    [999, '999'],
    [1000, '1 000'],
    [-12345, '-12 345'],
    [999.6, '1 000'],
  ])('groups %d as %s', (value, expected) => {
    expect(groupDigits(value)).toBe(expected);
  });
});

describe('source chip groups', () => {
  it('groups by document, then by file name, in first-arrival order with the best score', () => {
    const groups = groupSources([
      { document_id: 'd1', filename: 'a.pdf', path: 'x/y', page: 3, score: 0.41 },
      { document_id: '', filename: 'notes.md', score: 0.2 },
      { document_id: 'd1', filename: 'a.pdf', page: 9, score: 0.77 },
      { filename: 'notes.md', score: 0.5 },
      { document_id: 'd2', filename: 'notes.md', score: 0.1 },
    ]);
    expect(groups).toEqual([
      { document_id: 'd1', filename: 'a.pdf', path: 'x/y', page: 3, score: 0.77, count: 2 },
      { document_id: '', filename: 'notes.md', path: null, page: null, score: 0.5, count: 2 },
      { document_id: 'd2', filename: 'notes.md', path: null, page: null, score: 0.1, count: 1 },
    ]);
  });
});

describe('path label', () => {
  it.each([
    [null, 'a.pdf', { label: 'a.pdf', title: 'a.pdf', nested: false }],
    ['', 'a.pdf', { label: 'a.pdf', title: 'a.pdf', nested: false }],
    ['reports', 'a.pdf', { label: 'a.pdf', title: 'a.pdf', nested: false }],
    ['/reports//', 'a.pdf', { label: 'a.pdf', title: 'a.pdf', nested: false }],
    ['reports/2024', 'a.pdf', { label: 'reports/2024', title: 'reports/2024', nested: true }],
    [
      'C:\\share\\legal\\contracts',
      'a.pdf',
      { label: '…/legal/contracts', title: 'C:/share/legal/contracts', nested: true },
    ],
    ['a/b\\c/d', 'x', { label: '…/c/d', title: 'a/b/c/d', nested: true }],
    [
      'Отчёты/Հաշվետվություն/2024',
      'x',
      { label: '…/Հաշվետվություն/2024', title: 'Отчёты/Հաշվետվություն/2024', nested: true },
    ],
  ])('%j, %j', (path, filename, expected) => {
    expect(pathLabel(path, filename)).toEqual(expected);
  });
});

describe('tool call text', () => {
  it.each([
    ['kb_search', 'Searched knowledge'],
    ['read_document', 'Read document'],
    ['artifact_create', 'Created an artifact'],
    ['jira_lookup', 'Jira lookup'],
    ['  send-mail_now ', 'Send mail now'],
    ['_x', 'X'],
    ['constructor', 'Constructor'],
  ])('%j is named %j', (name, expected) => {
    expect(toolDisplayName(name, t)).toBe(expected);
  });

  it.each([
    [{ query: '  annual   leave\npolicy ' }, 'annual leave policy'],
    [{ limit: 5, q: '', question: 'why?' }, 'why?'],
    [{ expression: '2+2', path: '/tmp/a' }, '/tmp/a'],
    [{ code: 'print(1)', language: 'python' }, 'print(1)'],
    [{ count: 3, flag: true }, null],
    [{ query: '   ', other: ' x ' }, 'x'],
    [null, null],
    [['query'], null],
    ['query', null],
  ])('%j → %j', (args, expected) => {
    expect(toolKeyArgument(args)).toBe(expected);
  });
});
