import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { Button } from '../button/button';
import { Dialog } from '../dialog/dialog';
import { setUpKitTest } from '../testing/render_kit';
import { Dropdown, type DropdownItem } from './dropdown';

function renderMenu(items: DropdownItem[]) {
  const user = setUpKitTest();
  render(
    <>
      <Dropdown items={items} trigger={(props) => <Button {...props}>Actions</Button>} />
      <button>Outside</button>
    </>,
  );
  return { user, trigger: screen.getByRole('button', { name: 'Actions' }) };
}

const items = () => {
  const rename = vi.fn();
  const remove = vi.fn();
  const archive = vi.fn();
  const list: DropdownItem[] = [
    { id: 'rename', label: 'Rename', hint: 'F2', onSelect: rename },
    { id: 'archive', label: 'Archive', disabled: true, onSelect: archive },
    { id: 'delete', label: 'Delete', danger: true, separator: true, onSelect: remove },
  ];
  return { list, rename, remove, archive };
};

describe('Dropdown', () => {
  it('opens from its trigger with the first item focused and a separator before the marked item', async () => {
    const { list } = items();
    const { user, trigger } = renderMenu(list);
    await user.click(trigger);
    expect(trigger).toHaveAttribute('aria-expanded', 'true');
    expect(screen.getByRole('menuitem', { name: 'Rename F2' })).toHaveFocus();
    expect(screen.getByRole('separator').nextElementSibling).toHaveTextContent('Delete');
  });

  it('choosing an item closes the menu, returns focus to the trigger and runs the item', async () => {
    const { list, remove } = items();
    const { user, trigger } = renderMenu(list);
    await user.click(trigger);
    await user.click(screen.getByRole('menuitem', { name: 'Delete' }));
    expect(remove).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('menu')).toBeNull();
    expect(trigger).toHaveFocus();
  });

  it('arrow keys skip disabled items and Enter chooses', async () => {
    const { list, remove, archive } = items();
    const { user, trigger } = renderMenu(list);
    await user.click(trigger);
    await user.keyboard('{ArrowDown}');
    expect(screen.getByRole('menuitem', { name: 'Delete' })).toHaveFocus();
    await user.keyboard('{Home}{ArrowUp}{Enter}');
    expect(remove).toHaveBeenCalledTimes(1);
    expect(archive).not.toHaveBeenCalled();
  });

  it('a disabled item cannot be chosen', async () => {
    const { list, archive } = items();
    const { user, trigger } = renderMenu(list);
    await user.click(trigger);
    await user.click(screen.getByRole('menuitem', { name: 'Archive' }));
    expect(archive).not.toHaveBeenCalled();
    expect(screen.getByRole('menu')).toBeInTheDocument();
  });

  it.each([
    ['Escape', true],
    ['a press outside', false],
    ['the trigger again', true],
  ])('closes on %s', async (how, focusOnTrigger) => {
    const { list, rename } = items();
    const { user, trigger } = renderMenu(list);
    await user.click(trigger);
    if (how === 'Escape') await user.keyboard('{Escape}');
    else if (how === 'a press outside') await user.click(screen.getByRole('button', { name: 'Outside' }));
    else await user.click(trigger);
    expect(screen.queryByRole('menu')).toBeNull();
    expect(trigger).toHaveAttribute('aria-expanded', 'false');
    expect(rename).not.toHaveBeenCalled();
    if (focusOnTrigger) expect(trigger).toHaveFocus();
  });

  it('Escape inside a dialog closes the menu but not the dialog', async () => {
    const user = setUpKitTest();
    function Framed() {
      const [open, setOpen] = useState(true);
      return (
        <Dialog open={open} onClose={() => setOpen(false)} title="Settings">
          <Dropdown items={items().list} trigger={(props) => <Button {...props}>Actions</Button>} />
        </Dialog>
      );
    }
    render(<Framed />);
    // The dialog moves focus in on its first frame; the menu is opened after that, as a person would.
    await waitFor(() => expect(screen.getByRole('button', { name: 'Close' })).toHaveFocus());
    await user.click(screen.getByRole('button', { name: 'Actions' }));
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('menu')).toBeNull();
    expect(screen.getByRole('dialog', { name: 'Settings' })).toBeInTheDocument();
    await waitFor(() => expect(screen.getByRole('button', { name: 'Actions' })).toHaveFocus());
  });

  it('re-places itself at most once per animation frame however many resizes and scrolls arrive', async () => {
    const { list } = items();
    const { user, trigger } = renderMenu(list);
    await user.click(trigger);
    const measure = vi.spyOn(trigger, 'getBoundingClientRect');
    for (let round = 0; round < 3; round += 1) {
      fireEvent(window, new Event('resize'));
      fireEvent.scroll(document);
      fireEvent.scroll(screen.getByRole('button', { name: 'Outside' }));
    }
    expect(measure).not.toHaveBeenCalled();
    await new Promise((resolve) => requestAnimationFrame(resolve));
    await waitFor(() => expect(measure).toHaveBeenCalledTimes(1));
    // The menu's own scrolling does not move it.
    fireEvent.scroll(screen.getByRole('menu'));
    await new Promise((resolve) => requestAnimationFrame(resolve));
    expect(measure).toHaveBeenCalledTimes(1);
  });

  it('names a titled menu by its title and marks the current choice of a one-value menu', async () => {
    const user = setUpKitTest();
    const pick = vi.fn();
    render(
      <Dropdown
        title="Model"
        items={[
          { id: 'a', label: 'Small', checked: false, onSelect: () => void pick('a') },
          { id: 'b', label: 'Large', checked: true, onSelect: () => void pick('b') },
        ]}
        trigger={(props) => <Button {...props}>Pick</Button>}
      />,
    );
    await user.click(screen.getByRole('button', { name: 'Pick' }));
    const menu = screen.getByRole('menu', { name: 'Model' });
    expect(screen.getByRole('menuitemradio', { name: 'Large' })).toHaveAttribute('aria-checked', 'true');
    expect(screen.getByRole('menuitemradio', { name: 'Small' })).toHaveFocus();
    await user.keyboard('{ArrowDown}{Enter}');
    expect(pick).toHaveBeenCalledWith('b');
    expect(menu).not.toBeInTheDocument();
  });
});
