import { act, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { Dialog, Sheet } from '../dialog/dialog';
import { setUpKitTest } from '../testing/render_kit';
import { Button } from './button';

// jsdom leaves the focus on an element that becomes disabled; a browser moves it to the page a frame later. This
// does what the browser does, so the failing path is the one users meet.
function dropFocusFromDisabledElements(): () => void {
  const observer = new MutationObserver((changes) => {
    for (const change of changes) {
      const element = change.target as HTMLElement;
      if (element.hasAttribute('disabled') && element === document.activeElement) {
        // jsdom's blur ignores an element that cannot take the focus, so the attribute steps aside for it.
        setTimeout(() => {
          element.removeAttribute('disabled');
          element.blur();
          element.setAttribute('disabled', '');
        }, 0);
      }
    }
  });
  observer.observe(document.body, { attributes: true, attributeFilter: ['disabled'], subtree: true });
  return () => observer.disconnect();
}

function deferred() {
  let reject: (error: Error) => void = () => undefined;
  let resolve: () => void = () => undefined;
  const promise = new Promise<void>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

/** A dialog or sheet whose Save runs the given work and stays open when it fails, as the app's editors do. */
function Editor({ sheet, work }: { sheet: boolean; work: () => Promise<void> }) {
  const [busy, setBusy] = useState(false);
  const Panel = sheet ? Sheet : Dialog;
  const save = async () => {
    setBusy(true);
    try {
      await work();
    } catch {
      // The caller's toast says why; the panel stays for another try.
    } finally {
      setBusy(false);
    }
  };
  return (
    <Panel
      open
      title="Edit"
      onClose={() => undefined}
      footer={
        <Button variant="primary" loading={busy} onClick={() => void save()}>
          Save
        </Button>
      }
    >
      <input aria-label="Name" />
    </Panel>
  );
}

describe('a busy button whose work fails', () => {
  let stop: () => void = () => undefined;
  afterEach(() => stop());

  it.each([
    { panel: 'dialog', sheet: false, movedTo: 'nothing', expected: 'Save' },
    { panel: 'sheet', sheet: true, movedTo: 'nothing', expected: 'Save' },
    { panel: 'dialog', sheet: false, movedTo: 'Name', expected: 'Name' },
    { panel: 'sheet', sheet: true, movedTo: 'Name', expected: 'Name' },
  ])(
    'in a $panel, the focus moved to $movedTo while busy, ends on $expected',
    async ({ sheet, movedTo, expected }) => {
      const user = setUpKitTest();
      stop = dropFocusFromDisabledElements();
      const work = deferred();
      render(<Editor sheet={sheet} work={() => work.promise} />);
      const save = screen.getByRole('button', { name: 'Save' });
      const name = screen.getByRole('textbox', { name: 'Name' });
      await user.click(save);
      expect(save).toHaveAttribute('aria-busy', 'true');
      await waitFor(() => expect(document.activeElement).toBe(document.body));
      if (movedTo === 'Name') act(() => name.focus());

      await act(async () => {
        work.reject(new Error('refused'));
        await work.promise.catch(() => undefined);
      });

      await waitFor(() => expect(save).not.toHaveAttribute('aria-busy'));
      expect(document.activeElement).toBe(expected === 'Save' ? save : name);
    },
  );

  it('does not take the focus back when the work succeeded after the user left the button', async () => {
    const user = setUpKitTest();
    const work = deferred();
    render(<Editor sheet={false} work={() => work.promise} />);
    const save = screen.getByRole('button', { name: 'Save' });
    const name = screen.getByRole('textbox', { name: 'Name' });
    await user.click(name);
    // Busy without ever holding the focus: nothing to give back.
    await act(async () => {
      save.click();
      await Promise.resolve();
    });
    expect(save).toHaveAttribute('aria-busy', 'true');
    act(() => name.blur());
    await act(async () => {
      work.resolve();
      await work.promise;
    });
    await waitFor(() => expect(save).not.toHaveAttribute('aria-busy'));
    expect(document.activeElement).toBe(document.body);
  });
});
