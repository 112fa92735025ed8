import { QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeFetch } from '../../core/api/fake_fetch';
import { createQueryClient } from '../../core/api/query_client';
import { setTestSession } from '../../core/api/test_session';
import { initCatalogues, loadNamespaces } from '../../core/i18n/i18n';
import { useSlashCommands, type SlashCommandsInput, type SlashKey } from './use_slash_commands';

const SHORTCUTS = [
  { id: 's1', command: 'standup', text: 'Stand-up notes:\n- ', mode: 'insert' },
  { id: 's2', command: 'ship', text: 'Ship it', mode: 'send' },
  { id: 's3', command: 'table', text: 'shadowing a built-in', mode: 'send' },
];

type Extra = Partial<Pick<SlashCommandsInput, 'onCompact' | 'send' | 'streaming' | 'compacting'>>;

/** A text field driven by the hook as a composer drives it. */
function Field(extra: Extra) {
  const [text, setText] = useState('');
  const slash = useSlashCommands({ text, setText, focusField: () => undefined, compacting: false, ...extra });
  return (
    <div style={{ position: 'relative' }}>
      {slash.menu}
      <textarea
        aria-label="Message"
        value={text}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={(event) => {
          const key = event.key as SlashKey;
          if (slash.shown && ['ArrowDown', 'ArrowUp', 'Enter', 'Escape'].includes(key)) {
            event.preventDefault();
            slash.handleKey(key);
          }
        }}
      />
    </div>
  );
}

async function setUp(extra: Extra = {}, answer: () => Response = () => Response.json({ items: SHORTCUTS })) {
  initCatalogues();
  await loadNamespaces(['chat']);
  await setTestSession({ url: 'https://core.test', token: 'tok' });
  installFakeFetch(answer);
  const user = userEvent.setup();
  render(
    <QueryClientProvider client={createQueryClient()}>
      <Field {...extra} />
    </QueryClientProvider>,
  );
  const field = screen.getByRole('textbox', { name: 'Message' });
  return { user, field };
}

const optionNames = () =>
  screen.queryAllByRole('option').map((option) => option.querySelector('.slash-menu__name')?.textContent);
const activeName = () =>
  screen.getByRole('option', { selected: true }).querySelector('.slash-menu__name')?.textContent;

beforeEach(() => vi.restoreAllMocks());

describe('the slash menu in a text field', () => {
  it('offers the built-ins and the shortcuts for "/", less compact and the shadowing shortcut', async () => {
    const { user, field } = await setUp({ onCompact: vi.fn() });
    await user.type(field, '/');
    await waitFor(() => expect(optionNames()).toContain('/standup'));
    expect(optionNames()).toEqual(['/summarize', '/simplify', '/translate', '/table', '/standup', '/ship']);
    expect(screen.getByRole('listbox', { name: 'Slash commands' })).toBeInTheDocument();
  });

  it.each([
    [404, { detail: 'Not Found' }],
    [500, { detail: 'boom' }],
  ])('a list answered %i leaves the built-ins', async (status, body) => {
    const { user, field } = await setUp({ onCompact: vi.fn() }, () => Response.json(body, { status }));
    await user.type(field, '/s');
    await waitFor(() => expect(optionNames()).toEqual(['/summarize', '/simplify']));
  });

  it('"/co" then Enter compacts and clears the draft', async () => {
    const onCompact = vi.fn();
    const { user, field } = await setUp({ onCompact });
    await user.type(field, '/co');
    await waitFor(() => expect(activeName()).toBe('/compact'));
    await user.keyboard('{Enter}');
    expect(onCompact).toHaveBeenCalledTimes(1);
    expect(field).toHaveValue('');
  });

  it.each([
    ['no conversation is open', {}, 'Nothing to compact yet'],
    [
      'an answer is being written',
      { onCompact: vi.fn(), streaming: true },
      'Not while an answer is being written',
    ],
    ['a compaction runs', { onCompact: vi.fn(), compacting: true }, 'Not while an answer is being written'],
  ])('when %s "/summarize" does nothing and says why', async (_name, extra: Extra, hint) => {
    const { user, field } = await setUp(extra);
    await user.type(field, '/summarize');
    expect(await screen.findByRole('option', { name: new RegExp(hint) })).toHaveAttribute(
      'aria-disabled',
      'true',
    );
    await user.keyboard('{Enter}');
    expect(field).toHaveValue('/summarize');
    if (extra.onCompact) expect(extra.onCompact).not.toHaveBeenCalled();
  });

  it('arrows wrap around and the active row starts over when the query changes', async () => {
    const { user, field } = await setUp({ onCompact: vi.fn() });
    await user.type(field, '/s');
    await waitFor(() => expect(optionNames()).toEqual(['/summarize', '/simplify', '/standup', '/ship']));
    await user.keyboard('{ArrowUp}');
    expect(activeName()).toBe('/ship');
    await user.keyboard('{ArrowDown}');
    expect(activeName()).toBe('/summarize');
    await user.keyboard('{ArrowDown}{ArrowDown}');
    expect(activeName()).toBe('/standup');
    await user.type(field, 'h');
    expect(activeName()).toBe('/ship');
  });

  it('Escape hides the menu until the draft stops being a slash query', async () => {
    const { user, field } = await setUp({ onCompact: vi.fn() });
    await user.type(field, '/s');
    await waitFor(() => expect(optionNames()).toHaveLength(4));
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('listbox')).toBeNull();
    await user.type(field, 'i');
    expect(screen.queryByRole('listbox')).toBeNull();
    await user.type(field, ' x');
    await user.clear(field);
    await user.type(field, '/si');
    expect(optionNames()).toEqual(['/simplify']);
  });

  it('a prompt or an insert shortcut becomes the draft; a send shortcut goes through the send', async () => {
    const send = vi.fn();
    const { user, field } = await setUp({ onCompact: vi.fn(), send });
    await user.type(field, '/simp');
    await waitFor(() => expect(activeName()).toBe('/simplify'));
    await user.keyboard('{Enter}');
    expect(field).toHaveValue('Explain your previous answer in simpler terms.');

    await user.clear(field);
    await user.type(field, '/stand');
    await waitFor(() => expect(activeName()).toBe('/standup'));
    await user.keyboard('{Enter}');
    expect(field).toHaveValue('Stand-up notes:\n- ');
    expect(send).not.toHaveBeenCalled();

    await user.clear(field);
    await user.type(field, '/sh');
    await user.click(await screen.findByRole('option', { name: /ship/ }));
    expect(send).toHaveBeenCalledWith('Ship it');
  });

  it('a slash followed by words is no query', async () => {
    const { user, field } = await setUp({ onCompact: vi.fn() });
    await user.type(field, '/table please');
    expect(screen.queryByRole('listbox')).toBeNull();
  });
});
