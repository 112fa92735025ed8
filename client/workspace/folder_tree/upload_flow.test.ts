import { QueryClient } from '@tanstack/react-query';
import { describe, expect, it, vi } from 'vitest';
import type { PickedFile } from './ingest_filter';
import { moveOptimistically, type MoveKeys } from './optimistic_move';
import { runTreeUpload, type UploadAnswer, type UploadSteps } from './upload_run';

function picked(count: number, size = 1024): PickedFile[] {
  return Array.from({ length: count }, (_, index) => {
    const file = new File([], `f${index}.md`);
    Object.defineProperty(file, 'size', { value: size });
    return { file, relativePath: `f${index}.md` };
  });
}

type Outcome = 'ok' | 'fail' | 'cancel';

/** Steps that answer each batch as scripted and record what the run did, in order. */
function scripted(outcomes: Outcome[], options: { limits?: UploadSteps['limits'] } = {}) {
  const log: string[] = [];
  let batch = 0;
  const steps: UploadSteps = {
    expand: (id) => log.push(`expand ${id}`),
    limits: options.limits ?? (() => Promise.resolve(null)),
    sendBatch: (files, _target, signal) => {
      const outcome = outcomes[batch++] ?? 'ok';
      log.push(`send ${files.length}`);
      if (outcome === 'fail') return Promise.reject(new Error('disk full'));
      if (outcome === 'cancel') {
        // The user cancels while this request is in flight; the request then fails as aborted.
        return new Promise<UploadAnswer>((_, reject) => {
          signal.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')));
          progress.at(-1)?.cancel();
        });
      }
      return Promise.resolve({
        created: files.length - 1,
        items: [{ filename: files[0]?.relativePath ?? '', status: 'skipped', skip_reason: null }],
      });
    },
    refresh: () => {
      log.push('refresh');
      return Promise.resolve();
    },
    progress: (state) => {
      if (state) progress.push(state);
      log.push(state ? `progress ${state.done}/${state.total} skipped ${state.skipped}` : 'progress cleared');
    },
    failed: (error) => log.push(`failed ${(error as Error).message}`),
    cancelled: () => log.push('cancelled'),
    summary: (created, skipped) => log.push(`summary ${created} skipped ${skipped.length}`),
  };
  const progress: { cancel: () => void }[] = [];
  return { steps, log };
}

describe('upload endings', () => {
  it.each<[string, Outcome[], string[]]>([
    [
      'cancel during the second of three batches: no third request, no summary',
      ['ok', 'cancel', 'ok'],
      [
        'progress 0/120 skipped 0',
        'send 50',
        'progress 50/120 skipped 1',
        'refresh',
        'send 50',
        'progress cleared',
        'cancelled',
        'refresh',
      ],
    ],
    [
      'a failure stops the batches and the summary still follows',
      ['ok', 'fail', 'ok'],
      [
        'progress 0/120 skipped 0',
        'send 50',
        'progress 50/120 skipped 1',
        'refresh',
        'send 50',
        'failed disk full',
        'progress cleared',
        'summary 49 skipped 1',
      ],
    ],
    [
      'every batch sent, server refusals counted as skipped',
      ['ok', 'ok', 'ok'],
      [
        'progress 0/120 skipped 0',
        'send 50',
        'progress 50/120 skipped 1',
        'refresh',
        'send 50',
        'progress 100/120 skipped 2',
        'refresh',
        'send 20',
        'progress 120/120 skipped 3',
        'refresh',
        'progress cleared',
        'summary 117 skipped 3',
      ],
    ],
  ])('%s', async (_, outcomes, expected) => {
    const { steps, log } = scripted(outcomes);
    await runTreeUpload(picked(120), null, steps);
    expect(log).toEqual(expected);
  });

  it('sends nothing when every file is filtered out, and still summarises', async () => {
    const { steps, log } = scripted([], {
      limits: () =>
        Promise.resolve({
          skip_dirs: [],
          skip_globs: [],
          binary_extensions: [],
          max_depth: 9,
          max_file_bytes: 10,
        }),
    });
    await runTreeUpload(picked(3, 0), 'folder-1', steps);
    expect(log).toEqual(['expand folder-1', 'progress cleared', 'summary 0 skipped 3']);
  });

  it('does nothing at all for an empty pick', async () => {
    const { steps, log } = scripted([]);
    await runTreeUpload([], 'folder-1', steps);
    expect(log).toEqual([]);
  });

  it('proceeds unfiltered when the limits cannot be had', async () => {
    const { steps, log } = scripted(['ok'], { limits: () => Promise.reject(new Error('offline')) });
    await runTreeUpload(picked(2, 0), null, steps);
    expect(log.at(-1)).toBe('summary 1 skipped 1');
  });
});

describe('optimistic move', () => {
  const keys: MoveKeys = {
    scope: ['kb'],
    folders: ['kb', 'k1', 'folders'],
    items: (id) => ['kb', 'k1', 'documents', id ?? 'root'],
  };
  const seeded = () => {
    const client = new QueryClient();
    client.setQueryData(keys.folders, [
      { id: 'a', parent_id: null },
      { id: 'b', parent_id: 'a' },
    ]);
    client.setQueryData(keys.items(null), [
      { id: 'd1', folder_id: null },
      { id: 'd2', folder_id: null },
    ]);
    client.setQueryData(keys.items('a'), [{ id: 'd3', folder_id: 'a' }]);
    return client;
  };

  it.each([
    [
      'a document into a cached folder',
      { kind: 'file', id: 'd1', from: null, to: 'a' },
      ['d2'],
      ['d3', 'd1'],
      null,
    ],
    [
      'a document into an uncached folder',
      { kind: 'file', id: 'd1', from: null, to: 'b' },
      ['d2'],
      ['d3'],
      undefined,
    ],
    [
      'a document onto its own folder',
      { kind: 'file', id: 'd1', from: null, to: null },
      ['d2', 'd1'],
      ['d3'],
      null,
    ],
    [
      'a folder to the top level',
      { kind: 'folder', id: 'b', from: 'a', to: null },
      ['d1', 'd2'],
      ['d3'],
      null,
    ],
  ] as const)('%s', async (_, move, top, inA, parentOfB) => {
    const client = seeded();
    const order: string[] = [];
    const cancel = vi.spyOn(client, 'cancelQueries').mockImplementation(() => {
      order.push('cancel');
      return Promise.resolve();
    });
    await moveOptimistically(
      client,
      keys,
      move,
      () => {
        order.push('send');
        return Promise.resolve();
      },
      () => {
        order.push('refresh');
        return Promise.resolve();
      },
    );
    expect(cancel).toHaveBeenCalledWith({ queryKey: ['kb'] });
    expect(order).toEqual(['cancel', 'send', 'refresh']);
    const ids = (key: readonly unknown[]) =>
      client.getQueryData<{ id: string }[]>(key)?.map((item) => item.id);
    expect(ids(keys.items(null))).toEqual(top);
    expect(ids(keys.items('a'))).toEqual(inA);
    expect(client.getQueryData(keys.items('b'))).toBeUndefined();
    const folders = client.getQueryData<{ id: string; parent_id: string | null }[]>(keys.folders);
    expect(folders?.find((folder) => folder.id === 'b')?.parent_id).toBe(
      move.kind === 'folder' ? parentOfB : 'a',
    );
  });

  it('puts the copies back when the server refuses, and refreshes anyway', async () => {
    const client = seeded();
    const before = [
      client.getQueryData(keys.folders),
      client.getQueryData(keys.items(null)),
      client.getQueryData(keys.items('a')),
    ];
    const refresh = vi.fn(() => Promise.resolve());
    await expect(
      moveOptimistically(
        client,
        keys,
        { kind: 'file', id: 'd1', from: null, to: 'a' },
        () => Promise.reject(new Error('no')),
        refresh,
      ),
    ).rejects.toThrow('no');
    expect([
      client.getQueryData(keys.folders),
      client.getQueryData(keys.items(null)),
      client.getQueryData(keys.items('a')),
    ]).toEqual(before);
    expect(refresh).toHaveBeenCalledOnce();
  });
});
