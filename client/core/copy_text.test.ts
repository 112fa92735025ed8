import { describe, expect, it, vi } from 'vitest';
import { copyText } from './copy_text';

function stubClipboard(writeText: (() => Promise<void>) | undefined) {
  Object.defineProperty(navigator, 'clipboard', {
    value: writeText ? { writeText } : undefined,
    configurable: true,
  });
}

describe('copyText', () => {
  it('writes to the clipboard service when it accepts', async () => {
    const writeText = vi.fn(() => Promise.resolve());
    stubClipboard(writeText);
    const execCommand = vi.fn(() => true);
    document.execCommand = execCommand;
    await expect(copyText('hello')).resolves.toBe(true);
    expect(writeText).toHaveBeenCalledWith('hello');
    expect(execCommand).not.toHaveBeenCalled();
  });

  it.each([
    ['refuses', () => Promise.reject(new Error('denied')), true, true],
    ['is missing', undefined, true, true],
    ['refuses and the copy command fails', () => Promise.reject(new Error('denied')), false, false],
  ])('falls back to a selected field when the service %s', async (_name, writeText, commandWorks, result) => {
    stubClipboard(writeText);
    const button = document.createElement('button');
    document.body.append(button);
    button.focus();
    let copiedValue = '';
    document.execCommand = vi.fn(() => {
      const field = document.activeElement as HTMLTextAreaElement;
      copiedValue = field.value.slice(field.selectionStart, field.selectionEnd);
      return commandWorks;
    });
    await expect(copyText('line one\nline two')).resolves.toBe(result);
    expect(copiedValue).toBe('line one\nline two');
    expect(document.querySelector('textarea')).toBeNull();
    expect(document.activeElement).toBe(button);
    button.remove();
  });
});
