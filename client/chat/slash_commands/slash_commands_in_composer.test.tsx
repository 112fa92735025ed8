// The slash menu inside the real composer: a shortcut that sends goes through the composer's own send, so it
// waits for uploads like any message.
import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { installFakeFetch } from '../../core/api/fake_fetch';
import { setTestSession } from '../../core/api/test_session';
import { loadNamespaces } from '../../core/i18n/i18n';
import { renderComposer } from '../composer/composer_test_harness';
import { useSlashCommands } from './use_slash_commands';

const SHORTCUTS = [{ id: 's1', command: 'ping', text: 'Is the build green?', mode: 'send' }];

let releaseUpload: ((id: string) => void) | null;

beforeAll(() => loadNamespaces(['chat', 'skills-builtin']));

beforeEach(async () => {
  await setTestSession({ url: 'http://127.0.0.1:8787', token: 'token-1' });
  releaseUpload = null;
  installFakeFetch((request) => {
    if (new URL(request.url).pathname.endsWith('/me/shortcuts')) return Response.json({ items: SHORTCUTS });
    return new Promise((resolve) => {
      releaseUpload = (id) => resolve(Response.json({ id }, { status: 201 }));
    });
  });
});

describe('a send-mode shortcut in the composer', () => {
  it('sends nothing while an upload runs, and sends with the file once it is done', async () => {
    const user = userEvent.setup();
    const { sent, field } = renderComposer({ useSlashMenu: useSlashCommands });
    await user.upload(
      screen.getByLabelText('Attach files'),
      new File(['x'], 'plan.txt', { type: 'text/plain' }),
    );
    await waitFor(() => expect(releaseUpload).not.toBeNull());

    fireEvent.change(field, { target: { value: '/pi' } });
    await screen.findByRole('option', { name: /ping/ });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(sent).toEqual([]);

    await act(() => Promise.resolve(releaseUpload!('att-1')));
    await waitFor(() => expect(screen.getByRole('button', { name: 'Send message' })).toBeEnabled());
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(sent).toEqual([
      ['Is the build green?', [{ id: 'att-1', filename: 'plan.txt', size_bytes: 1, mime: 'text/plain' }]],
    ]);
  });
});
