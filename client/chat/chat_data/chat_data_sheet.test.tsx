import { QueryClientProvider } from '@tanstack/react-query';
import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { createQueryClient } from '../../core/api/query_client';
import { initCatalogues, loadNamespaces } from '../../core/i18n/i18n';
import type { ChatAsset } from '../conversations/records';
import ChatDataSheet from './chat_data_sheet';

const asset = (id: string, kind: ChatAsset['kind'], mime: string, messageId: string | null): ChatAsset => ({
  id,
  kind,
  title: `${id} title`,
  filename: `${id}.bin`,
  mime,
  size_bytes: 1536,
  created_at: '2030-03-05T10:00:00Z',
  message_id: messageId,
  view: { source: 'files', id },
  download_url: `/api/v1/files/${id}/download`,
});

async function renderSheet(assets: ChatAsset[], loading = false) {
  initCatalogues();
  await loadNamespaces(['chat', 'common']);
  const onOpenChange = vi.fn();
  render(
    <QueryClientProvider client={createQueryClient()}>
      <ChatDataSheet conversationId="c1" open onOpenChange={onOpenChange} assets={assets} loading={loading} />
    </QueryClientProvider>,
  );
  return { onOpenChange, user: userEvent.setup() };
}

describe('chat-data sheet', () => {
  it.each([
    ['loading with nothing yet', [], true, 'status', true],
    ['loaded and empty', [], false, 'Nothing here yet', true],
    ['with chat data', [asset('f1', 'file', 'text/csv', null)], false, 'f1 title', false],
  ])('%s', async (_name, assets, loading, shown, disabled) => {
    await renderSheet(assets, loading);
    if (shown === 'status') expect(screen.getByRole('status')).toBeInTheDocument();
    else expect(screen.getByText(shown)).toBeInTheDocument();
    expect(screen.getByRole<HTMLButtonElement>('button', { name: 'Download all (.zip)' }).disabled).toBe(
      disabled,
    );
  });

  it('groups uploads, generated files and artifacts in that order with their counts', async () => {
    await renderSheet([
      asset('a1', 'artifact', 'text/html; charset=utf-8', 'm2'),
      asset('f1', 'file', 'text/csv', 'm2'),
      asset('f2', 'file', 'application/json', 'm2'),
      asset('u1', 'attachment', 'application/pdf', 'm1'),
    ]);
    const sections = screen.getAllByRole('region');
    expect(sections.map((section) => section.getAttribute('aria-label'))).toEqual([
      'Uploaded',
      'Generated',
      'Artifacts',
    ]);
    expect(within(sections[1]!).getByRole('heading').textContent).toBe('Generated 2');
    expect(within(sections[1]!).getAllByText(/^1.5 KB · /)).toHaveLength(2);
  });

  it('"Show in the conversation" closes the sheet, and only rows with a message offer it', async () => {
    const { onOpenChange, user } = await renderSheet([
      asset('f1', 'file', 'text/csv', 'm2'),
      asset('f2', 'file', 'text/csv', null),
    ]);
    const links = screen.getAllByTitle('Show in the conversation');
    expect(links).toHaveLength(1);
    await user.click(links[0]!);
    expect(onOpenChange).toHaveBeenCalledWith(false);
  });
});
