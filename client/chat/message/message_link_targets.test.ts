import { describe, expect, it } from 'vitest';
import { artifactOfResult, filesOfResult, messageLinkTargets } from './message_link_targets';

const ARTIFACT = {
  artifact_id: 'a1',
  title: 'Dashboard',
  kind: 'html',
  download_url: '/api/v1/artifacts/a1/download',
  view: { id: 'a1' },
};

describe('files of a tool result', () => {
  it.each([
    [{ files: [{ id: 'f1', filename: 'a.csv', size: 12 }] }, [{ id: 'f1', filename: 'a.csv', size: 12 }]],
    [{ files: [{ id: 'f1', filename: 'a.csv', size: '12' }] }, [{ id: 'f1', filename: 'a.csv' }]],
    [
      { files: [{ id: 1, filename: 'a' }, { id: 'f2' }, null, 'f3', { id: 'f4', filename: 'b.txt' }] },
      [{ id: 'f4', filename: 'b.txt' }],
    ],
    [{ files: 'f1' }, []],
    [[{ id: 'f1', filename: 'a' }], []],
    [null, []],
    ['text', []],
  ])('%j → %j', (result, files) => {
    expect(filesOfResult(result)).toEqual(files);
  });
});

describe('artifact of a tool result', () => {
  it.each([
    [ARTIFACT, { ...ARTIFACT, view: { source: 'artifacts', id: 'a1' } }],
    [
      { ...ARTIFACT, view: { source: 'custom', id: 'v' } },
      { ...ARTIFACT, view: { source: 'custom', id: 'v' } },
    ],
    [{ ...ARTIFACT, view: { id: 7 } }, null],
    [{ ...ARTIFACT, view: null }, null],
    [{ ...ARTIFACT, title: undefined }, null],
    [{ ...ARTIFACT, download_url: 5 }, null],
    ['a1', null],
  ])('%j', (result, expected) => {
    expect(artifactOfResult(result)).toEqual(expected);
  });
});

describe('link targets of a message', () => {
  it('lists artifacts and files of each call, then attachments, then source documents', () => {
    const targets = messageLinkTargets({
      tool_calls: [
        { name: 'artifact_create', result: { ...ARTIFACT, files: [{ id: 'f0', filename: 'extra.txt' }] } },
        { name: 'file_create', result: { files: [{ id: 'f1', filename: 'report.xlsx' }] } },
        { name: 'web_search', result: ARTIFACT },
      ],
      attachments: [{ id: 'att', filename: 'brief.pdf' }],
      sources: [
        { document_id: 'd1', filename: 'policy.md' },
        { document_id: '', filename: 'loose.md' },
      ],
    });
    expect(targets).toEqual([
      { source: 'artifacts', id: 'a1', title: 'Dashboard', name: 'Dashboard' },
      { source: 'files', id: 'f0', title: 'extra.txt', name: 'extra.txt' },
      { source: 'files', id: 'f1', title: 'report.xlsx', name: 'report.xlsx' },
      { source: 'attachments', id: 'att', name: 'brief.pdf' },
      { source: 'documents', id: 'd1', title: 'policy.md', name: 'policy.md' },
    ]);
  });

  it('makes source documents project files when the answer searched a project', () => {
    const targets = messageLinkTargets({
      tool_calls: [{ name: 'project_search', result: null }],
      attachments: [],
      sources: [{ document_id: 'p1', filename: 'spec.md' }],
    });
    expect(targets).toEqual([{ source: 'project-files', id: 'p1', title: 'spec.md', name: 'spec.md' }]);
  });
});
