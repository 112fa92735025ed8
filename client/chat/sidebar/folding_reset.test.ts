// The folding map belongs to one user: every change of user empties it, whether the sidebar's store was
// loaded before the reset, after it, or while it was still reading its stored copy.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const KEY = 'veyrak-sidebar-projects';
const stored = (folded: Record<string, true>) => JSON.stringify({ state: { folded }, version: 0 });
const storedFolded = () =>
  (JSON.parse(localStorage.getItem(KEY) ?? 'null') as { state?: { folded?: unknown } } | null)?.state?.folded;

/** Fresh module instances, as a page that has loaded nothing of the sidebar yet. */
async function freshModules() {
  vi.resetModules();
  const reset = await import('./folding_reset');
  return { reset, loadStore: () => import('./sidebar_projects_store') };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

beforeEach(() => localStorage.setItem(KEY, stored({ 'project-of-ada': true })));
afterEach(() => localStorage.clear());

describe('forgetting the project folding at a change of user', () => {
  it('a reset before the sidebar ever loaded leaves it nothing to read', async () => {
    const { reset, loadStore } = await freshModules();
    reset.forgetProjectFolding();
    await settle();
    const { sidebarProjectsStore } = await loadStore();
    await settle();
    expect(sidebarProjectsStore.getState().folded).toEqual({});
  });

  it('a reset after the store has read empties it and what it stored', async () => {
    const { reset, loadStore } = await freshModules();
    const { sidebarProjectsStore } = await loadStore();
    await settle();
    expect(sidebarProjectsStore.getState().folded).toEqual({ 'project-of-ada': true });
    reset.forgetProjectFolding();
    await settle();
    expect(sidebarProjectsStore.getState().folded).toEqual({});
    expect(storedFolded() ?? {}).toEqual({});
  });

  it('a reset while the store is still reading drops what it read', async () => {
    const { reset, loadStore } = await freshModules();
    const { sidebarProjectsStore } = await loadStore();
    reset.forgetProjectFolding();
    await settle();
    await settle();
    expect(sidebarProjectsStore.getState().folded).toEqual({});
  });

  it('folding without a reset survives a reload', async () => {
    const first = await freshModules();
    const { sidebarProjectsStore } = await first.loadStore();
    await settle();
    sidebarProjectsStore.getState().toggleProject('p2');
    sidebarProjectsStore.getState().toggleProject('project-of-ada');
    await settle();
    const second = await freshModules();
    const reloaded = (await second.loadStore()).sidebarProjectsStore;
    await settle();
    expect(reloaded.getState().folded).toEqual({ p2: true });
  });
});
