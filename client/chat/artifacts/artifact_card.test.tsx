import { QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeFetch, type FakeFetch } from '../../core/api/fake_fetch';
import { createQueryClient } from '../../core/api/query_client';
import { setTestSession } from '../../core/api/test_session';
import { initCatalogues, loadNamespaces } from '../../core/i18n/i18n';
import type { ArtifactRecord } from '../conversations/records';
import ArtifactCard from './artifact_card';
import { parseArtifact } from './artifact_record';

const toasts = vi.hoisted(() => ({ success: vi.fn(), error: vi.fn() }));
vi.mock('../../core/toast/toast', () => ({ toast: toasts }));

const RECORD: ArtifactRecord = {
  artifact_id: 'a1',
  title: 'Overview page',
  kind: 'html',
  version: 2,
  view: { source: 'artifacts', id: 'a1' },
  download_url: '/api/v1/artifacts/a1/download',
  share_path: '/api/v1/share/old',
  share_url: null,
  visibility: 'private',
  expires_at: '2030-01-02T03:04:00.000Z',
};

let fetches: FakeFetch;

async function openPanel(change: (request: Request) => Response) {
  initCatalogues();
  await loadNamespaces(['chat']);
  await setTestSession({ url: 'https://core.test/', token: 'tok' });
  fetches = installFakeFetch((request) =>
    request.method === 'GET' ? Response.json(RECORD) : change(request),
  );
  const user = userEvent.setup();
  render(
    <QueryClientProvider client={createQueryClient()}>
      <ArtifactCard artifact={parseArtifact(RECORD)!} />
    </QueryClientProvider>,
  );
  await user.click(screen.getByRole('button', { name: 'Share' }));
  // The record fetched on opening replaces the card's share state: its expiry appears in the field.
  await waitFor(() => expect(expiryField().value).not.toBe(''));
  return user;
}

const expiryField = () => screen.getByLabelText<HTMLInputElement>('Link expires');
const linkField = () => screen.getByLabelText<HTMLInputElement>('Share link');
const changes = () => fetches.requests.filter((request) => request.method !== 'GET');

async function bodyOf(request: Request) {
  return request.method === 'PATCH' ? ((await request.clone().json()) as unknown) : null;
}

beforeEach(() => {
  toasts.success.mockReset();
  toasts.error.mockReset();
});

describe('share panel', () => {
  it('shows the record fetched on opening, the link joined to the session address without a double slash', async () => {
    await openPanel(() => Response.json(RECORD));
    expect(screen.getByRole('dialog', { name: 'Share this artifact' })).toBeInTheDocument();
    expect(linkField().value).toBe('https://core.test/api/v1/share/old');
    expect(screen.getByRole<HTMLInputElement>('radio', { name: /Private/ }).checked).toBe(true);
    expect(screen.getByText('Page · v2')).toBeInTheDocument();
  });

  it.each([
    {
      name: 'a visibility choice',
      act: async (user: ReturnType<typeof userEvent.setup>) =>
        user.click(screen.getByRole('radio', { name: /Anyone with the link/ })),
      sent: { visibility: 'link' },
      answer: {
        ...RECORD,
        visibility: 'link' as const,
        share_url: 'https://ai.example.org/api/v1/share/old',
      },
      after: () => {
        expect(screen.getByRole<HTMLInputElement>('radio', { name: /Anyone with the link/ }).checked).toBe(
          true,
        );
        expect(linkField().value).toBe('https://ai.example.org/api/v1/share/old');
      },
    },
    {
      name: 'a deliberate clear of the expiry',
      act: () => fireEvent.change(expiryField(), { target: { value: '' } }),
      sent: { expires_at: null },
      answer: { ...RECORD, expires_at: null },
      after: () => expect(expiryField().value).toBe(''),
    },
    {
      name: 'a new expiry',
      act: () => fireEvent.change(expiryField(), { target: { value: '2031-05-06T07:08' } }),
      sent: { expires_at: new Date(2031, 4, 6, 7, 8).toISOString() },
      answer: { ...RECORD, expires_at: new Date(2031, 4, 6, 7, 8).toISOString() },
      after: () => expect(expiryField().value).toBe('2031-05-06T07:08'),
    },
  ])('$name is sent, and the answer becomes the share state', async ({ act, sent, answer, after }) => {
    const user = await openPanel(() => Response.json(answer));
    await act(user);
    await waitFor(() => expect(changes()).toHaveLength(1));
    expect(await bodyOf(changes()[0]!)).toEqual(sent);
    await waitFor(after);
  });

  it.each([
    {
      name: 'a refused visibility',
      act: async (user: ReturnType<typeof userEvent.setup>) =>
        user.click(screen.getByRole('radio', { name: /Internal/ })),
    },
    {
      name: 'a refused link reset',
      act: async (user: ReturnType<typeof userEvent.setup>) =>
        user.click(screen.getByRole('button', { name: 'Reset link' })),
    },
  ])('$name reports the failure and keeps the share state', async ({ act }) => {
    const user = await openPanel(() => Response.json({ detail: 'Storage is full' }, { status: 500 }));
    await act(user);
    await waitFor(() => expect(toasts.error).toHaveBeenCalled());
    expect(toasts.error).toHaveBeenCalledWith('Could not save the sharing settings', {
      description: expect.stringContaining('Storage is full') as string,
    });
    expect(screen.getByRole<HTMLInputElement>('radio', { name: /Private/ }).checked).toBe(true);
    expect(linkField().value).toBe('https://core.test/api/v1/share/old');
  });

  it('a partly typed expiry sends nothing', async () => {
    await openPanel(() => Response.json(RECORD));
    const field = expiryField();
    Object.defineProperty(field, 'validity', { value: { badInput: true } });
    fireEvent.change(field, { target: { value: '' } });
    fireEvent.blur(field);
    await new Promise((resolve) => setTimeout(resolve, 900));
    expect(changes()).toHaveLength(0);
  });

  it('a reset gives the new link and says the old one stopped working', async () => {
    const user = await openPanel(() => Response.json({ ...RECORD, share_path: '/api/v1/share/new' }));
    await user.click(screen.getByRole('button', { name: 'Reset link' }));
    await waitFor(() => expect(linkField().value).toBe('https://core.test/api/v1/share/new'));
    expect(changes()[0]!.url).toBe('https://core.test/api/v1/artifacts/a1/rotate-link');
    expect(toasts.success).toHaveBeenCalledWith('The previous link stopped working');
  });

  it('closes on Escape and on a press outside, and the Share button toggles it', async () => {
    const user = await openPanel(() => Response.json(RECORD));
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
    await user.click(screen.getByRole('button', { name: 'Share' }));
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    fireEvent.pointerDown(document.body);
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
