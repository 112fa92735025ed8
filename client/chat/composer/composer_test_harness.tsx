// The composer as a chat screen holds it, with its draft in state and every send recorded, for tests that
// drive it through the keyboard, the file chooser or a plugged-in slash menu.
import { QueryClientProvider } from '@tanstack/react-query';
import { render, screen } from '@testing-library/react';
import { useState } from 'react';
import { createQueryClient } from '../../core/api/query_client';
import type { AttachmentRef } from '../conversations/records';
import { Composer, type ComposerProps } from './composer';

export type SentMessage = [text: string, attachments: AttachmentRef[]];

function Harness(props: Partial<ComposerProps> & { sent: SentMessage[] }) {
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
      onSend={(text, attachments) => props.sent.push([text, attachments])}
      compacting={false}
      {...props}
    />
  );
}

export function renderComposer(props: Partial<ComposerProps> = {}) {
  const sent: SentMessage[] = [];
  render(
    <QueryClientProvider client={createQueryClient()}>
      <Harness sent={sent} {...props} />
    </QueryClientProvider>,
  );
  return { sent, field: screen.getByRole('textbox', { name: 'Message' }) };
}
