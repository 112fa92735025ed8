// The slash menu inside the real composer: a shortcut that sends goes through the composer's own send, so it
// waits for uploads like any message.
import { QueryClientProvider } from '@tanstack/react-query';
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { installFakeFetch } from '../../core/api/fake_fetch';
import { createQueryClient } from '../../core/api/query_client';
import { setTestSession } from '../../core/api/test_session';
import { loadNamespaces } from '../../core/i18n/i18n';
import { Composer } from '../composer/composer';
import type { AttachmentRef } from '../conversations/records';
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

function Harness({ sent }: { sent: [string, AttachmentRef[]][] }) {
  const [draft, setDraft] = useState('');
  return (
    <Composer
      draft={draft}
      onDraftChange={setDraft}
      skills={[]}
      models={[]}
      skillId="auto"
      onSkillChange={() => undefined}
      model={null}
      onModelChange={() => undefined}
      streaming={false}
      onStop={() => undefined}
      onSend={(text, attachments) => sent.push([text, attachments])}
      compacting={false}
      useSlashMenu={useSlashCommands}
    />
  );
}

describe('a send-mode shortcut in the composer', () => {
  it('sends nothing while an upload runs, and sends with the file once it is done', async () => {
    const sent: [string, AttachmentRef[]][] = [];
    const user = userEvent.setup();
    render(
      <QueryClientProvider client={createQueryClient()}>
        <Harness sent={sent} />
      </QueryClientProvider>,
    );
    const field = screen.getByRole('textbox', { name: 'Message' });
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
    expect(sent).toEqual([['Is the build green?', [{ id: 'att-1', filename: 'plan.txt' }]]]);
  });
});
