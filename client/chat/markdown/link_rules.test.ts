import { describe, expect, it } from 'vitest';
import { linkDestination, type LinkTarget } from './link_rules';

const TARGETS: LinkTarget[] = [
  { source: 'files', id: 'file-7', title: 'Quarterly report.xlsx', name: 'Quarterly report.xlsx' },
  { source: 'attachments', id: 'att-1', name: 'Budget.PDF' },
  { source: 'documents', id: 'doc-9', title: 'Policy', name: 'handbook/Leave Policy.md' },
  { source: 'artifacts', id: 'a/b', title: 'Chart', name: 'Chart' },
];

const kind = (href: string) => {
  const destination = linkDestination(href, TARGETS);
  return destination.kind === 'document' ? `document ${destination.target.id}` : destination.kind;
};

describe('where a link in a message leads', () => {
  it.each([
    ['https://example.com/a', 'external'],
    ['  HTTP://EXAMPLE.com  ', 'external'],
    ['mailto:team@example.com', 'external'],
    ['MailTo:x@y', 'external'],
    ['file-7', 'document file-7'],
    ['a/b', 'document a/b'],
    ['sandbox:/mnt/data/file-7', 'document file-7'],
    ['budget.pdf', 'document att-1'],
    ['./uploads/BUDGET.pdf?download=1#page=2', 'document att-1'],
    ['Quarterly%20report.xlsx', 'document file-7'],
    ['attachment:Quarterly report.xlsx', 'document file-7'],
    ['leave policy.md', 'document doc-9'],
    ['Quarterly%E2%80%', 'inert'],
    ['javascript:alert(1)', 'inert'],
    ['JaVaScRiPt:alert(document.cookie)', 'inert'],
    ['data:text/html;base64,PHNjcmlwdD4=', 'inert'],
    ['file:///etc/passwd', 'inert'],
    ['tel:+15550100', 'inert'],
    ['vbscript:msgbox', 'inert'],
    ['#section', 'inert'],
    ['', 'inert'],
    ['folder/', 'inert'],
    ['unknown.txt', 'inert'],
  ])('%j → %s', (href, expected) => {
    expect(kind(href)).toBe(expected);
  });

  it('prefers a target named exactly over one whose name ends in that segment', () => {
    const targets: LinkTarget[] = [
      { source: 'documents', id: 'deep', name: 'a/notes.md' },
      { source: 'files', id: 'flat', name: 'notes.md' },
    ];
    expect(linkDestination('notes.md', targets)).toEqual({ kind: 'document', target: targets[1] });
  });

  it('keeps the trimmed address of inert links for their title', () => {
    expect(linkDestination('  javascript:void(0) ', [])).toEqual({
      kind: 'inert',
      href: 'javascript:void(0)',
    });
  });
});
