import { render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { Switch } from '../field/switch';
import { Spinner } from '../spinner/spinner';
import { setUpKitTest } from '../testing/render_kit';
import { Button } from './button';

describe('Button', () => {
  it('while loading shows a spinner, is disabled and marked busy, and keeps its own name', async () => {
    const user = setUpKitTest();
    const onClick = vi.fn();
    const { rerender } = render(<Button onClick={onClick}>Save</Button>);
    const button = screen.getByRole('button', { name: 'Save' });
    expect(button).not.toHaveAttribute('aria-busy');
    rerender(
      <Button onClick={onClick} loading>
        Save
      </Button>,
    );
    expect(button).toBeDisabled();
    expect(button).toHaveAttribute('aria-busy', 'true');
    expect(button.querySelector('.kit-spinner')).not.toBeNull();
    expect(button).toHaveAccessibleName('Save');
    await user.click(button);
    expect(onClick).not.toHaveBeenCalled();
  });

  it.each([
    [{}, ['kit-button--secondary', 'kit-button--md']],
    [
      { variant: 'danger', size: 'lg', fullWidth: true },
      ['kit-button--danger', 'kit-button--lg', 'kit-button--full'],
    ],
  ] as const)('applies variant and size %o', (props, classes) => {
    render(<Button {...props}>Go</Button>);
    expect(screen.getByRole('button', { name: 'Go' })).toHaveClass(...classes);
  });
});

describe('Spinner', () => {
  it('is named "Loading" unless decorative', () => {
    setUpKitTest();
    const { rerender } = render(<Spinner />);
    expect(screen.getByRole('status', { name: 'Loading' })).toBeInTheDocument();
    rerender(<Spinner decorative />);
    expect(screen.queryByRole('status')).toBeNull();
  });
});

describe('Switch', () => {
  it('has role switch, is named by its label, described by its description and toggles', async () => {
    const user = setUpKitTest();
    const onCheckedChange = vi.fn();
    render(
      <Switch checked={false} onCheckedChange={onCheckedChange} label="Motion" description="Keep it calm" />,
    );
    const control = screen.getByRole('switch', { name: 'Motion' });
    expect(control).toHaveAttribute('aria-checked', 'false');
    expect(control).toHaveAccessibleDescription('Keep it calm');
    await user.click(screen.getByText('Motion'));
    expect(onCheckedChange).toHaveBeenCalledWith(true);
  });
});
