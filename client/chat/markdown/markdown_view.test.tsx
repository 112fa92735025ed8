import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { act } from 'react';
import { loadNamespaces, setLanguage } from '../../core/i18n/i18n';
import en from '../../i18n/en/chat.json';
import hy from '../../i18n/hy/chat.json';
import ru from '../../i18n/ru/chat.json';
import { documentOverlayStore } from '../../core/documents/document_overlay_store';
import type { LinkTarget } from './link_rules';
import { MarkdownView } from './markdown_view';

beforeAll(() => loadNamespaces(['chat']));

const draw = (text: string, targets?: LinkTarget[]) =>
  render(<MarkdownView text={text} targets={targets} />).container;

describe('hostile Markdown is drawn inert', () => {
  it.each([
    ['a script tag', '<script>window.hacked = 1</script>', '<script>window.hacked = 1</script>'],
    ['an inline event handler', 'x <img src=x onerror="alert(1)"> y', 'x <img src=x onerror="alert(1)"> y'],
    [
      'an iframe block',
      '<iframe src="https://evil.example"></iframe>',
      '<iframe src="https://evil.example"></iframe>',
    ],
    ['an HTML comment', 'before <!-- hidden --> after', 'before <!-- hidden --> after'],
    ['a remote image', '![tracking pixel](https://evil.example/p.png)', 'tracking pixel'],
    ['a remote image without a description', '![](https://evil.example/p.png)', 'https://evil.example/p.png'],
    ['a javascript: link', '[click](javascript:alert(1))', 'click'],
    ['a data: link', '[open](data:text/html;base64,PHNjcmlwdD4=)', 'open'],
    ['a reference-style javascript: link', '[x][r]\n\n[r]: javascript:alert(1)', 'x'],
    ['an autolink with a script scheme', '<javascript:alert(1)>', 'javascript:alert(1)'],
    ['a style block', '<style>body{display:none}</style>', '<style>body{display:none}</style>'],
  ])('%s', (_name, text, shown) => {
    const fetchSpy = vi.spyOn(globalThis, 'fetch');
    const container = draw(text);
    expect(container.textContent).toContain(shown);
    expect(container.querySelectorAll('script, img, iframe, style, object, embed, link, [src]')).toHaveLength(
      0,
    );
    for (const element of container.querySelectorAll('*'))
      for (const attribute of element.getAttributeNames()) expect(attribute).not.toMatch(/^on/i);
    for (const anchor of container.querySelectorAll('a'))
      expect(anchor.getAttribute('href')).toMatch(/^(https?:|mailto:|#\/viewer\/)/i);
    expect(fetchSpy).not.toHaveBeenCalled();
  });

  it('shows an unresolved address as dotted text that names it', () => {
    draw('[notes](javascript:alert(1))');
    const inert = screen.getByText('notes');
    expect(inert.tagName).toBe('SPAN');
    expect(inert).toHaveAttribute('title', 'Nothing in this message matches “javascript:alert(1)”');
  });
});

describe('Markdown elements', () => {
  it('draws a fenced code block with its language and copies the code without the final line break', async () => {
    const user = userEvent.setup();
    const writeText = vi.spyOn(navigator.clipboard, 'writeText');
    draw('```python extra words\nprint("hi")\n\n```');
    expect(screen.getByText('python')).toHaveClass('md-code-language');
    const button = screen.getByRole('button', { name: 'Copy code' });
    await user.click(button);
    expect(writeText).toHaveBeenCalledWith('print("hi")\n');
    expect(button).toHaveTextContent('Copied');
  });

  it('labels code blocks in the interface language, one drawing after another', async () => {
    const view = render(<MarkdownView text={'```\nx\n```'} />);
    for (const [language, catalogue] of [
      ['ru', ru],
      ['hy', hy],
      ['en', en],
    ] as const) {
      await act(() => setLanguage(language));
      view.rerender(<MarkdownView text={`\`\`\`\n${language}\n\`\`\``} />);
      const button = view.getByRole('button', { name: catalogue.markdown.copyCode });
      expect(button).toHaveTextContent(catalogue.markdown.copy);
    }
  });

  it('puts tables in a scrolling frame and keeps column alignment', () => {
    const container = draw('| a | b |\n|---|--:|\n| 1 | 2 |');
    const frame = container.querySelector('.md-table-frame');
    expect(frame?.querySelector('table')).not.toBeNull();
    expect(screen.getByRole('columnheader', { name: 'b' })).toHaveStyle({ textAlign: 'right' });
  });

  it.each([
    ['task list', '- [x] done\n- [ ] open', 'li.md-task input[type=checkbox]', 2],
    ['strikethrough', 'a ~~gone~~ b', 'del', 1],
    ['www autolink', 'see www.example.org now', 'a[href="http://www.example.org"]', 1],
    ['scheme autolink', 'go to https://example.org/x.', 'a[href="https://example.org/x"]', 1],
    ['e-mail autolink', 'write to team@example.org', 'a[href="mailto:team@example.org"]', 1],
    ['a bare domain is not a link', 'example.org is a domain', 'a', 0],
    ['a bare domain beside an autolink', 'example.org, see HTTPS://EXAMPLE.ORG', 'a', 1],
    ['an upper-case www autolink', 'see WWW.EXAMPLE.ORG now', 'a[href="http://WWW.EXAMPLE.ORG"]', 1],
    ['an upper-case mailto autolink', 'MAILTO:team@example.org', 'a[href="MAILTO:team@example.org"]', 1],
    ['deep headings stop at the fourth level', '###### six', 'h4', 1],
    ['ordered list keeps its start', '3. three\n4. four', 'ol[start="3"]', 1],
    ['hard line break', 'one  \ntwo', 'br', 1],
  ])('%s', (_name, text, selector, count) => {
    expect(draw(text).querySelectorAll(selector)).toHaveLength(count);
  });

  it('strips the task marker from the item text', () => {
    const container = draw('- [x] ship it');
    expect(container.querySelector('li')?.textContent).toBe('ship it');
  });

  it('marks external links and opens resolved document links in the viewer', async () => {
    const user = userEvent.setup();
    draw('[site](https://example.com) and [the budget](budget.pdf)', [
      { source: 'attachments', id: 'att 1', name: 'Budget.pdf' },
    ]);
    const external = screen.getByRole('link', { name: 'site' });
    expect(external).toHaveAttribute('title', 'Opens outside the app: https://example.com');
    expect(external).toHaveAttribute('rel', 'noopener noreferrer');
    const document = screen.getByRole('link', { name: 'the budget' });
    expect(document).toHaveAttribute('href', '#/viewer/attachments/att%201');
    expect(document).toHaveAttribute('title', 'Open Budget.pdf');
    await user.click(document);
    expect(documentOverlayStore.getState().ref).toEqual({
      source: 'attachments',
      id: 'att 1',
      name: 'Budget.pdf',
    });
  });
});
