import { act, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { documentOverlayStore } from '../../core/documents/document_overlay_store';
import { loadNamespaces } from '../../core/i18n/i18n';
import { installFakeMedia, type FakeMedia } from '../../core/media/fake_media';
import { PHONE_LAYOUT_QUERY, TOUCH_DEVICE_QUERY } from '../../core/media/media_query';
import type { ChatMessage, ToolCall } from '../conversations/records';
import { lightboxStore } from '../message/lightbox_store';
import MessageRow, { type MessageRowProps } from './message_row';

beforeAll(() => loadNamespaces(['chat', 'common']));

let media: FakeMedia | undefined;
afterEach(() => {
  media?.restore();
  media = undefined;
  documentOverlayStore.getState().close();
  lightboxStore.getState().close();
});

const answer = (fields: Partial<ChatMessage> = {}): ChatMessage => ({
  id: 'm-answer-1234567890',
  role: 'assistant',
  content: 'The answer.',
  attachments: [],
  tool_calls: [],
  sources: [],
  created_at: '2026-01-01T00:00:00Z',
  usage: null,
  ...fields,
});

const question = (fields: Partial<ChatMessage> = {}): ChatMessage =>
  answer({ id: 'm-question', role: 'user', content: 'The question?', ...fields });

const call = (fields: Partial<ToolCall> = {}): ToolCall => ({
  id: 'c1',
  name: 'kb_search',
  arguments: { query: 'leave  policy' },
  result: null,
  status: 'done',
  duration_ms: 420,
  ...fields,
});

function draw(props: Partial<MessageRowProps> & { message: ChatMessage }) {
  const full: MessageRowProps = {
    conversationId: 'conversation-abcdefgh',
    isLast: true,
    streaming: false,
    editing: false,
    ...props,
  };
  return { ...render(<MessageRow {...full} />), props: full };
}

const row = () => screen.getByRole('article');
const buttonNames = () =>
  within(row())
    .queryAllByRole('button')
    .map((button) => button.getAttribute('aria-label') ?? button.textContent);

describe('answer actions', () => {
  it.each([
    ['a finished last answer', {}, ['Copy', 'Copy reference', 'Regenerate the answer']],
    ['an answer that is not the last', { isLast: false }, ['Copy', 'Copy reference']],
    ['an answer outside a conversation', { conversationId: undefined }, ['Copy', 'Regenerate the answer']],
    ['an answer while the conversation streams', { streaming: true }, []],
    ['a pending answer', { message: answer({ pending: true }) }, []],
    ['a blank finished answer', { message: answer({ content: '  \n' }) }, []],
  ])('%s shows %j', (_, props, expected) => {
    draw({ message: answer(), onRegenerate: vi.fn(), ...props });
    const names = buttonNames().filter((name) =>
      ['Copy', 'Copy reference', 'Regenerate the answer'].includes(name),
    );
    expect(names).toEqual(expected);
  });

  it('regenerates and copies the full reference', async () => {
    const writeText = vi.fn(() => Promise.resolve());
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    const onRegenerate = vi.fn();
    draw({ message: answer(), onRegenerate });
    await userEvent.click(screen.getByRole('button', { name: 'Regenerate the answer' }));
    expect(onRegenerate).toHaveBeenCalledTimes(1);
    await userEvent.click(screen.getByRole('button', { name: 'Copy reference' }));
    expect(writeText).toHaveBeenCalledWith('conversation-abcdefgh · m-answer-1234567890');
    expect(await screen.findByRole('button', { name: 'Copied' })).toBeInTheDocument();
  });

  it.each([
    [false, '13 023 tok · 42 tok/s · gpu-1'],
    [true, null],
  ])('shows the usage line unless on the phone layout (phone %s)', (phone, expected) => {
    media = installFakeMedia({ [PHONE_LAYOUT_QUERY]: phone });
    const usage = { prompt_tokens: 12345, completion_tokens: 678, tokens_per_s: 41.6, ttft_ms: null };
    draw({ message: answer({ usage, endpoint_name: 'gpu-1' }) });
    const line = row().querySelector('.chat-message__usage');
    expect(line?.textContent ?? null).toBe(expected);
  });

  it('toggles the actions with a tap on a touch device and hides them on a tap outside', () => {
    media = installFakeMedia({ [TOUCH_DEVICE_QUERY]: true });
    draw({ message: answer() });
    const footer = () => row().querySelector('.chat-message__footer')!;
    expect(footer()).not.toHaveAttribute('data-shown');
    fireEvent.click(row());
    expect(footer()).toHaveAttribute('data-shown');
    fireEvent.click(within(row()).getByRole('button', { name: 'Copy' }));
    expect(footer()).toHaveAttribute('data-shown');
    fireEvent.pointerDown(document.body);
    expect(footer()).not.toHaveAttribute('data-shown');
  });
});

describe('answer parts', () => {
  it.each([
    [{ reasoning: 'hmm', pending: true }, 'Thinking…'],
    [{ reasoning: 'hmm', pending: true, reasoning_ms: 400 }, 'Thought for 1 s'],
    [{ reasoning: 'hmm', reasoning_ms: 2600 }, 'Thought for 3 s'],
  ])('reasoning %j reads %s', (fields, text) => {
    draw({ message: answer(fields) });
    expect(within(row()).getByText(text)).toBeInTheDocument();
  });

  it('opens the reasoning text on click', async () => {
    draw({ message: answer({ reasoning: 'Weighing the options', reasoning_ms: 1200 }) });
    expect(screen.queryByText('Weighing the options')).toBeNull();
    await userEvent.click(screen.getByRole('button', { name: 'Thought for 1 s' }));
    expect(screen.getByText('Weighing the options')).toBeInTheDocument();
  });

  it('shows the error with a short reference that copies the full one', async () => {
    const writeText = vi.fn(() => Promise.resolve());
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    draw({ message: answer({ error: 'The model is not available.', content: '' }) });
    expect(screen.getByText('The model is not available.')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'ref: conversa / m-answer' }));
    expect(writeText).toHaveBeenCalledWith('conversation-abcdefgh · m-answer-1234567890');
  });

  it('pins the chosen skill when pinning is offered', async () => {
    const onPinSkill = vi.fn();
    draw({ message: answer({ skill_id: 's-legal' }), autoSkillLabel: 'Legal', onPinSkill });
    await userEvent.click(screen.getByTitle('Always use Legal'));
    expect(onPinSkill).toHaveBeenCalledWith('s-legal');
  });

  it('shows the badge as plain text when the answer names no skill id', () => {
    draw({ message: answer(), autoSkillLabel: 'Legal', onPinSkill: vi.fn() });
    expect(screen.getByText('Auto · Legal')).toBeInTheDocument();
    expect(screen.queryByTitle('Always use Legal')).toBeNull();
  });
});

describe('tool calls', () => {
  it('shows a running call open and a finished one closed, each toggling on click', async () => {
    const { rerender, props } = draw({ message: answer({ tool_calls: [call({ status: 'running' })] }) });
    const toggle = () => screen.getByRole('button', { name: /Searched knowledge/ });
    expect(toggle()).toHaveAttribute('aria-expanded', 'true');
    expect(screen.getByText('Running…')).toBeInTheDocument();
    expect(toggle()).toHaveTextContent('kb_search· “leave policy”420 ms');
    rerender(<MessageRow {...props} message={answer({ tool_calls: [call({ result: { hits: 2 } })] })} />);
    expect(toggle()).toHaveAttribute('aria-expanded', 'false');
    await userEvent.click(toggle());
    expect(screen.getByText('Result')).toBeInTheDocument();
  });

  it('keeps a call the user closed closed while it runs', async () => {
    draw({ message: answer({ tool_calls: [call({ status: 'running' })] }) });
    await userEvent.click(screen.getByRole('button', { name: /Searched knowledge/ }));
    expect(screen.getByRole('button', { name: /Searched knowledge/ })).toHaveAttribute(
      'aria-expanded',
      'false',
    );
  });

  it.each([
    [
      'code apart, other arguments as JSON',
      { code: 'print(1)', timeout: 5 },
      ['print(1)', '{\n  "timeout": 5\n}'],
    ],
    ['code alone', { code: 'x = 1' }, ['x = 1']],
    ['no code', { query: 'a' }, ['{\n  "query": "a"\n}']],
  ])('shows the arguments: %s', (_, args, blocks) => {
    draw({
      message: answer({ tool_calls: [call({ name: 'python_run', arguments: args, status: 'running' })] }),
    });
    const shown = [...row().querySelectorAll('.chat-tool__details pre')].map((pre) => pre.textContent);
    expect(shown).toEqual(blocks);
  });

  it.each([
    ['the sources of a search', call({ result: { hits: 1 } }), ['Report.pdf', 'p.4', '0.50']],
    ['the result as JSON', call({ name: 'web_search', result: { n: 1 } }), ['{\n  "n": 1\n}']],
    ['the summary without a result', call({ name: 'web_search', result_summary: '2 pages' }), ['2 pages']],
  ])('shows %s as the result', async (_, toolCall, texts) => {
    draw({
      message: answer({
        tool_calls: [toolCall],
        sources: [{ document_id: 'd1', filename: 'Report.pdf', page: 4, score: 0.5 }],
      }),
    });
    await userEvent.click(screen.getByRole('button', { name: /·/ }));
    const details = row().querySelector('.chat-tool__details')!;
    expect(details.textContent.split('Result')[1]).toBe(texts.join(''));
  });

  it('groups several calls under a steps row and keeps their files outside it', async () => {
    const fileCall = call({
      id: 'c2',
      name: 'file_create',
      status: 'error',
      arguments: { filename: 'a.csv' },
      result: { files: [{ id: 'f1', filename: 'a.csv', size: 1536 }, { id: 2, filename: 'bad' }, 'junk'] },
    });
    draw({ message: answer({ tool_calls: [call(), fileCall] }) });
    const group = screen.getByRole('button', { name: /2 steps/ });
    expect(group).toHaveAttribute('aria-expanded', 'false');
    expect(within(group).getByRole('img', { name: 'error' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /Searched knowledge/ })).toBeNull();
    expect(screen.getByRole('button', { name: 'Download a.csv' })).toBeInTheDocument();
    expect(screen.getByText('1.5 KB')).toBeInTheDocument();
    expect(screen.queryByText('bad')).toBeNull();
    await userEvent.click(screen.getByRole('button', { name: 'Open a.csv' }));
    expect(documentOverlayStore.getState().ref).toEqual({ source: 'files', id: 'f1', title: 'a.csv' });
    await userEvent.click(group);
    expect(screen.getByRole('button', { name: /Searched knowledge/ })).toBeInTheDocument();
  });

  it.each([
    ['a result that is not an object', 'text result'],
    ['a result without files', { files: [] }],
    ['files that are not a list', { files: { id: 'f', filename: 'x' } }],
  ])('offers no download for %s', (_, result) => {
    draw({ message: answer({ tool_calls: [call({ name: 'file_create', result })] }) });
    expect(screen.queryByRole('button', { name: /^Download/ })).toBeNull();
  });
});

describe('source chips', () => {
  it('makes one chip per document with its fragment count and best score', async () => {
    draw({
      message: answer({
        sources: [
          {
            document_id: 'd1',
            filename: 'Policy.pdf',
            path: 'HR\\2024\\Remote\\Final',
            page: 3,
            score: 0.41,
          },
          { document_id: 'd1', filename: 'Policy.pdf', page: 7, score: 0.77 },
          { document_id: '', filename: 'notes.md', page: 2, score: 0.3 },
        ],
      }),
    });
    const chips = within(screen.getByRole('list', { name: 'Sources' })).getAllByRole('listitem');
    expect(chips.map((chip) => chip.textContent)).toEqual(['…/Remote/Final2 fragments', 'notes.mdp.2']);
    const open = screen.getByRole('button', { name: 'Open Policy.pdf' });
    expect(open).toHaveAttribute('title', 'HR/2024/Remote/Final · score 0.77');
    expect(chips[1]).toHaveAttribute('title', 'score 0.30');
    await userEvent.click(open);
    expect(documentOverlayStore.getState().ref).toEqual({
      source: 'documents',
      id: 'd1',
      title: 'Policy.pdf',
    });
  });

  it('opens project files as such when the answer searched a project', async () => {
    draw({
      message: answer({
        tool_calls: [call({ name: 'project_search' })],
        sources: [{ document_id: 'p1', filename: 'plan.md', page: 3, score: 0.9 }],
      }),
    });
    const chip = screen.getByRole('button', { name: 'Open plan.md' });
    expect(chip).toHaveTextContent('plan.mdproject file');
    await userEvent.click(chip);
    expect(documentOverlayStore.getState().ref?.source).toBe('project-files');
  });
});

describe('user message', () => {
  it('shows image attachments as thumbnails and other files as chips that open them', async () => {
    draw({
      message: question({
        attachments: [
          { id: 'a1', filename: 'photo.PNG' },
          { id: 'a2', filename: 'brief.docx' },
        ],
      }),
    });
    await userEvent.click(screen.getByRole('button', { name: 'Open brief.docx' }));
    expect(documentOverlayStore.getState().ref).toEqual({
      source: 'attachments',
      id: 'a2',
      title: 'brief.docx',
    });
    await userEvent.click(screen.getByRole('button', { name: 'Open photo.PNG' }));
    expect(lightboxStore.getState().item).toMatchObject({
      source: 'attachments',
      id: 'a1',
      filename: 'photo.PNG',
    });
  });

  it.each([
    ['inside a conversation', {}, ['Copy', 'Copy reference', 'Edit and resend']],
    ['while streaming', { streaming: true }, []],
    ['without editing', { onStartEdit: undefined }, ['Copy', 'Copy reference']],
  ])('offers its actions %s', (_, props, expected) => {
    draw({ message: question(), onStartEdit: vi.fn(), ...props });
    expect(buttonNames()).toEqual(expected);
  });
});

describe('edit mode', () => {
  function edit() {
    const onCancelEdit = vi.fn();
    const onSubmitEdit = vi.fn();
    draw({ message: question({ content: 'Old text' }), editing: true, onCancelEdit, onSubmitEdit });
    const field = screen.getByRole('textbox', { name: 'Edit the message' });
    return { field, onCancelEdit, onSubmitEdit };
  }

  it('starts focused with the caret at the end', () => {
    const { field } = edit();
    expect(field).toHaveFocus();
    expect((field as HTMLTextAreaElement).selectionStart).toBe('Old text'.length);
  });

  it.each([
    ['{Control>}{Enter}{/Control}', true],
    ['{Meta>}{Enter}{/Meta}', true],
    ['{Enter}', false],
  ])('%s sends the trimmed text: %s', async (keys, sends) => {
    const { field, onSubmitEdit } = edit();
    await userEvent.clear(field);
    await userEvent.type(field, '  New text  ');
    await userEvent.keyboard(keys);
    expect(onSubmitEdit.mock.calls).toEqual(sends ? [['m-question', 'New text']] : []);
  });

  it('cancels on Escape and cannot send blank text', async () => {
    const { field, onCancelEdit, onSubmitEdit } = edit();
    await userEvent.clear(field);
    await userEvent.type(field, '   ');
    expect(screen.getByRole('button', { name: 'Send' })).toBeDisabled();
    await userEvent.keyboard('{Control>}{Enter}{/Control}');
    expect(onSubmitEdit).not.toHaveBeenCalled();
    await userEvent.keyboard('{Escape}');
    expect(onCancelEdit).toHaveBeenCalledTimes(1);
  });
});

describe('links in an answer', () => {
  it('resolve to the files its tools wrote', async () => {
    draw({
      message: answer({
        content: 'Saved as [the summary](Summary.CSV) and [elsewhere](javascript:alert(1)).',
        tool_calls: [
          call({ name: 'file_create', result: { files: [{ id: 'f 9', filename: 'summary.csv' }] } }),
        ],
      }),
    });
    const link = await screen.findByRole('link', { name: 'the summary' });
    expect(link).toHaveAttribute('href', '#/viewer/files/f%209');
    expect(screen.getByText('elsewhere').closest('a')).toBeNull();
    act(() => link.click());
    expect(documentOverlayStore.getState().ref).toMatchObject({ source: 'files', id: 'f 9' });
  });
});
