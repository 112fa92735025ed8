import { describe, expect, it, vi } from 'vitest';
import { installDropGuards } from './drop_guards';
import { findRootElement, ROOT_MISSING_TEXT, runStartup, type StartupSteps } from './startup';

describe('start-up', () => {
  it('runs the seven steps in order and renders into the root it found', () => {
    const order: string[] = [];
    const root = document.createElement('div');
    const steps: StartupSteps = {
      initCatalogues: () => order.push('catalogues'),
      createStores: () => order.push('stores'),
      warmFirstScreens: () => order.push('warm'),
      installDropGuards: () => order.push('guards'),
      findRoot: () => (order.push('root'), root),
      renderRoot: (element) => order.push(element === root ? 'render' : 'render-wrong'),
      startDiagnostics: () => order.push('diagnostics'),
    };
    runStartup(steps);
    expect(order).toEqual(['catalogues', 'stores', 'warm', 'guards', 'root', 'render', 'diagnostics']);
  });

  it('stops before rendering when the root element is missing', () => {
    const renderRoot = vi.fn();
    document.body.innerHTML = '<div id="app"></div>';
    expect(() =>
      runStartup({
        initCatalogues: vi.fn(),
        createStores: vi.fn(),
        warmFirstScreens: vi.fn(),
        installDropGuards: vi.fn(),
        findRoot: () => findRootElement(document),
        renderRoot,
        startDiagnostics: vi.fn(),
      }),
    ).toThrow(ROOT_MISSING_TEXT);
    expect(renderRoot).not.toHaveBeenCalled();
  });
});

describe('drop guards', () => {
  function dragEvent(type: string, types: string[]) {
    const event = new Event(type, { cancelable: true }) as DragEvent;
    Object.defineProperty(event, 'dataTransfer', { value: { types } });
    return event;
  }

  it.each([
    ['drop', ['Files'], true],
    ['dragover', ['Files'], true],
    ['dragover', ['text/plain'], true],
    ['drop', [], false],
  ])('%s carrying %j is prevented: %s', (type, types, prevented) => {
    const remove = installDropGuards();
    const event = dragEvent(type, types);
    window.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(prevented);
    remove();
  });
});
