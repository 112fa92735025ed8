import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState, type ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeMedia, type FakeMedia } from '../../media/fake_media';
import { REDUCED_MOTION_QUERY } from '../../media/media_query';
import { motionPreferenceStore } from '../../motion/reduced_motion';
import { setUpKitTest } from '../testing/render_kit';
import { Dialog, Sheet, DIALOG_EXIT_MS, type DialogProps } from './dialog';

type Options = Partial<Omit<DialogProps, 'open' | 'onClose'>> & { sheet?: boolean };

function Harness({ children, sheet, ...options }: Options & { children?: ReactNode }) {
  const [open, setOpen] = useState(false);
  const Panel = sheet ? Sheet : Dialog;
  return (
    <>
      <button onClick={() => setOpen(true)}>Open</button>
      <button>Elsewhere</button>
      <Panel title="Rename" {...options} open={open} onClose={() => setOpen(false)}>
        {children}
      </Panel>
    </>
  );
}

const fields = (
  <>
    <input aria-label="Name" />
    <button disabled>Disabled</button>
    <button hidden>Hidden</button>
    <div style={{ display: 'none' }}>
      <button>Inside display none</button>
    </div>
    <span tabIndex={-1}>Not tabbable</span>
    <a href="#/chat">Link</a>
    <div tabIndex={0}>Last</div>
  </>
);

function byName(name: string): HTMLElement {
  if (name === 'Close') return screen.getByRole('button', { name });
  if (name === 'Name') return screen.getByRole('textbox', { name });
  return screen.getByText(name);
}

async function openDialog(options: Options = {}, children: ReactNode = fields) {
  const user = setUpKitTest();
  render(<Harness {...options}>{children}</Harness>);
  const opener = screen.getByRole('button', { name: 'Open' });
  await user.click(opener);
  const dialog = screen.getByRole('dialog', { name: 'Rename' });
  return { user, opener, dialog };
}

describe('Dialog', () => {
  it('moves focus to the first focusable element on the next frame', async () => {
    await openDialog();
    await waitFor(() => expect(screen.getByRole('button', { name: 'Close' })).toHaveFocus());
  });

  it.each([
    ['a field that asked for focus keeps it', <input key="note" aria-label="Note" autoFocus />, 'Note'],
    ['without one, the first focusable takes it', <input key="note" aria-label="Note" />, 'Close'],
  ])('%s', async (_name, field, focused) => {
    await openDialog({}, field);
    await act(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    await waitFor(() =>
      expect(
        focused === 'Close' ? byName('Close') : screen.getByRole('textbox', { name: focused }),
      ).toHaveFocus(),
    );
  });

  it.each([
    ['Tab from the last goes to the first', 'Last', '{Tab}', 'Close'],
    ['Shift+Tab from the first goes to the last', 'Close', '{Shift>}{Tab}{/Shift}', 'Last'],
    ['Tab skips disabled, hidden and tabindex -1 elements', 'Name', '{Tab}', 'Link'],
    ['Shift+Tab skips them backwards', 'Link', '{Shift>}{Tab}{/Shift}', 'Name'],
  ])('%s', async (_name, start, keys, expected) => {
    const { user, dialog } = await openDialog();
    await waitFor(() => expect(dialog.contains(document.activeElement)).toBe(true));
    byName(start).focus();
    await user.keyboard(keys);
    const target = byName(expected);
    expect(target).toHaveFocus();
  });

  function NestedDialogs() {
    const [inner, setInner] = useState(false);
    return (
      <Harness>
        <button onClick={() => setInner(true)}>Details</button>
        <Dialog title="Details" open={inner} onClose={() => setInner(false)}>
          <input aria-label="Note" />
        </Dialog>
      </Harness>
    );
  }

  it.each([
    ['Tab', '{Tab}'],
    ['Shift+Tab', '{Shift>}{Tab}{/Shift}'],
  ])('%s in a dialog opened from another one cycles inside the inner one', async (_name, keys) => {
    const user = setUpKitTest();
    render(<NestedDialogs />);
    await user.click(screen.getByRole('button', { name: 'Open' }));
    await user.click(await screen.findByRole('button', { name: 'Details' }));
    const inner = screen.getByRole('dialog', { name: 'Details' });
    await waitFor(() => expect(inner.contains(document.activeElement)).toBe(true));
    for (let press = 0; press < 3; press++) {
      await user.keyboard(keys);
      expect(inner.contains(document.activeElement), `after press ${press + 1}`).toBe(true);
    }
  });

  it('with no focusable element focuses the dialog itself and Tab does nothing', async () => {
    const { user, dialog } = await openDialog({ hideClose: true }, <p>Just text</p>);
    await waitFor(() => expect(dialog).toHaveFocus());
    await user.tab();
    expect(dialog).toHaveFocus();
    await user.tab({ shift: true });
    expect(dialog).toHaveFocus();
  });

  it('closes on Escape without letting the key go further, and returns focus to the opener', async () => {
    const outer = vi.fn();
    document.addEventListener('keydown', outer);
    const { user, opener } = await openDialog();
    await waitFor(() => expect(screen.getByRole('button', { name: 'Close' })).toHaveFocus());
    await user.keyboard('{Escape}');
    expect(screen.getByRole('dialog', { hidden: true }).closest('[data-state]')).toHaveAttribute(
      'data-state',
      'closed',
    );
    expect(opener).toHaveFocus();
    expect(outer).not.toHaveBeenCalled();
    document.removeEventListener('keydown', outer);
  });

  it.each([
    [
      'the backdrop',
      (user: ReturnType<typeof setUpKitTest>) => user.click(screen.getByTestId('dialog-backdrop')),
    ],
    [
      'the Close button',
      (user: ReturnType<typeof setUpKitTest>) => user.click(screen.getByRole('button', { name: 'Close' })),
    ],
  ])('closes on a click on %s and returns focus', async (_name, click) => {
    const { user, opener } = await openDialog();
    await click(user);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(opener).toHaveFocus();
  });

  it('returns focus to the opener when a field inside took the focus as the dialog opened', async () => {
    const { user, opener } = await openDialog({}, <input aria-label="Note" autoFocus />);
    await waitFor(() => expect(screen.getByRole('textbox', { name: 'Note' })).toHaveFocus());
    await user.keyboard('{Escape}');
    expect(opener).toHaveFocus();
  });

  it('when not dismissible, stays open on Escape and on a backdrop click', async () => {
    const { user, dialog } = await openDialog({ dismissible: false });
    await waitFor(() => expect(dialog.contains(document.activeElement)).toBe(true));
    await user.keyboard('{Escape}');
    await user.click(screen.getByTestId('dialog-backdrop'));
    expect(screen.getByRole('dialog', { name: 'Rename' })).toBeInTheDocument();
  });

  describe('after closing', () => {
    let media: FakeMedia | undefined;
    afterEach(() => {
      media?.restore();
      motionPreferenceStore.setState({ userReducedMotion: false });
      vi.useRealTimers();
    });

    const panel = () => screen.getByRole('dialog', { hidden: true });
    const endAnimation = (target: () => Element) => () => fireEvent.animationEnd(target());

    it.each([
      ['its own exit animation ends', false, false, endAnimation(panel), 0],
      [
        'an animation inside it ends',
        false,
        false,
        endAnimation(() => screen.getByText('Inner')),
        DIALOG_EXIT_MS,
      ],
      ['no animation event arrives', false, false, () => {}, DIALOG_EXIT_MS],
      ['the system asks for reduced motion', true, false, () => {}, 0],
      ['the user asks for reduced motion', false, true, () => {}, 0],
    ])('unmounts when %s', (_name, system, user, afterClose, unmountedAfterMs) => {
      setUpKitTest();
      media = installFakeMedia({ [REDUCED_MOTION_QUERY]: system });
      motionPreferenceStore.setState({ userReducedMotion: user });
      vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
      render(
        <Harness>
          <span>Inner</span>
        </Harness>,
      );
      fireEvent.click(screen.getByRole('button', { name: 'Open' }));
      fireEvent.keyDown(screen.getByRole('dialog'), { key: 'Escape' });
      act(afterClose);
      if (unmountedAfterMs > 0) {
        expect(panel()).toBeInTheDocument();
        act(() => void vi.advanceTimersByTime(unmountedAfterMs - 1));
        expect(panel()).toBeInTheDocument();
        act(() => void vi.advanceTimersByTime(1));
      }
      expect(screen.queryByRole('dialog', { hidden: true })).toBeNull();
      expect(screen.queryByText('Inner')).toBeNull();
    });
  });

  it('renders a header with description, a flush body and a footer; the sheet shares the behaviour', async () => {
    const { dialog } = await openDialog({
      sheet: true,
      description: 'Give it a new name',
      bodyPadding: false,
      footer: <button>Save</button>,
    });
    expect(dialog).toHaveAccessibleDescription('Give it a new name');
    expect(dialog.closest('.kit-modal')).toHaveClass('kit-modal--sheet');
    expect(dialog.querySelector('.kit-modal__body')).toHaveClass('kit-modal__body--flush');
    expect(screen.getByRole('button', { name: 'Save' }).closest('footer')).not.toBeNull();
  });
});
