import { fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setUpKitTest } from '../testing/render_kit';
import { Textarea } from './textarea';
import { textareaHeight } from './textarea_height';

describe('textareaHeight', () => {
  const metrics = { lineHeight: 20, paddingBlock: 16, borderBlock: 0 };
  it.each([
    ['empty content keeps one line', 0, 1, 12, 36, false],
    ['one line', 36, 1, 12, 36, false],
    ['five lines', 116, 1, 12, 116, false],
    ['exactly twelve lines', 256, 1, 12, 256, false],
    ['thirteen lines stop at twelve and scroll', 276, 1, 12, 256, true],
    ['a huge paste stays at twelve', 200_016, 1, 12, 256, true],
    ['a higher minimum', 36, 3, 12, 76, false],
    ['a maximum below the minimum keeps the minimum', 500, 4, 2, 96, true],
  ])('%s', (_name, scrollHeight, minRows, maxRows, height, scrolls) => {
    expect(textareaHeight({ ...metrics, scrollHeight }, minRows, maxRows)).toEqual({ height, scrolls });
  });

  it('adds the border to the height', () => {
    expect(textareaHeight({ ...metrics, borderBlock: 2, scrollHeight: 56 }, 1, 12).height).toBe(58);
  });
});

describe('Textarea', () => {
  // jsdom has no layout: the content height is the number of lines the text wraps to at the current width.
  let charactersPerLine = 40;
  beforeEach(() => {
    vi.spyOn(HTMLTextAreaElement.prototype, 'scrollHeight', 'get').mockImplementation(function (
      this: HTMLTextAreaElement,
    ) {
      const lines = this.value
        .split('\n')
        .reduce((total, line) => total + Math.max(1, Math.ceil(line.length / charactersPerLine)), 0);
      return lines * 20 + 16;
    });
  });
  afterEach(() => {
    charactersPerLine = 40;
  });

  function Controlled() {
    const [value, setValue] = useState('');
    return (
      <Textarea
        label="Message"
        value={value}
        onChange={(event) => setValue(event.target.value)}
        style={{ lineHeight: '20px', padding: '8px 0', border: '0' }}
      />
    );
  }

  it('grows with each line, stops at twelve lines and scrolls beyond', async () => {
    const user = setUpKitTest();
    render(<Controlled />);
    const field = screen.getByRole('textbox', { name: 'Message' });
    expect(field.style.height).toBe('36px');
    await user.type(field, 'one{Enter}two{Enter}three');
    expect(field.style.height).toBe('76px');
    expect(field.style.overflowY).toBe('hidden');
    await user.type(field, '{Enter}x'.repeat(12));
    expect(field.style.height).toBe('256px');
    expect(field.style.overflowY).toBe('auto');
    await user.clear(field);
    expect(field.style.height).toBe('36px');
  });

  it('is measured again when the window resizes', () => {
    render(
      <Textarea
        aria-label="Notes"
        defaultValue={'a'.repeat(100)}
        style={{ lineHeight: '20px', padding: '8px 0' }}
      />,
    );
    const field = screen.getByRole('textbox', { name: 'Notes' });
    expect(field.style.height).toBe('76px');
    charactersPerLine = 20;
    fireEvent(window, new Event('resize'));
    expect(field.style.height).toBe('116px');
  });

  it('shows an error instead of the hint and marks the field invalid', () => {
    const { rerender } = render(<Textarea label="Message" hint="Markdown works" />);
    const field = screen.getByRole('textbox', { name: 'Message' });
    expect(field).toHaveAccessibleDescription('Markdown works');
    expect(field).not.toHaveAttribute('aria-invalid');
    rerender(<Textarea label="Message" hint="Markdown works" error="Too long" />);
    expect(field).toHaveAccessibleDescription('Too long');
    expect(field).toHaveAttribute('aria-invalid', 'true');
    expect(screen.queryByText('Markdown works')).toBeNull();
  });
});
