import { QueryClientProvider } from '@tanstack/react-query';
import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { toast } from '../../../core/toast/toast';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeFetch } from '../../../core/api/fake_fetch';
import { createQueryClient } from '../../../core/api/query_client';
import { setTestSession } from '../../../core/api/test_session';
import { initCatalogues, loadNamespaces } from '../../../core/i18n/i18n';
import { uiStore } from '../../../core/stores/ui_store';
import { customizationStore } from '../customization/customization_store';
import SettingsDialog from './settings_dialog';

vi.mock('../../../core/toast/toast', () => ({ toast: { success: vi.fn(), error: vi.fn() } }));

/** The stored record, and the bodies of the PATCHes in order. */
function fakeServer(record: { preferences?: object; profile?: object }) {
  const patches: unknown[] = [];
  installFakeFetch(async (request) => {
    if (request.method === 'PATCH') {
      patches.push(await request.json());
      return Response.json({});
    }
    if (request.url.endsWith('/me/shortcuts')) return Response.json({ items: [] });
    return Response.json(record);
  });
  return patches;
}

async function openDialog() {
  initCatalogues();
  await loadNamespaces(['settings', 'common']);
  const router = createMemoryRouter([{ path: '*', element: <SettingsDialog /> }]);
  render(
    <QueryClientProvider client={createQueryClient()}>
      <RouterProvider router={router} />
    </QueryClientProvider>,
  );
  await act(async () => {
    uiStore.setState({ settingsOpen: true });
    await Promise.resolve();
  });
  await waitFor(() => expect(customizationStore.getState().loaded).toBe(true));
  return { user: userEvent.setup(), dialog: await screen.findByRole('dialog', { name: 'Settings' }) };
}

beforeEach(async () => {
  vi.clearAllMocks();
  customizationStore.getState().reset();
  uiStore.setState({ settingsOpen: false });
  await setTestSession({ url: 'https://core.test', token: 'tok' });
});

describe('the settings dialog', { timeout: 20_000 }, () => {
  it('loads the record on opening when it is not loaded, and opens on the profile', async () => {
    fakeServer({ profile: { full_name: 'Ada Lovelace' } });
    const { dialog } = await openDialog();
    expect(within(dialog).getByRole('heading', { name: 'Profile' })).toBeInTheDocument();
    expect(await within(dialog).findByLabelText('Full name')).toHaveValue('Ada Lovelace');
  });

  it.each([
    ['motion', ['Motion'], 'Appearance'],
    ['  MOTION ', ['Motion'], 'Appearance'],
    ['colleagues', ['Full name'], 'Profile'],
  ])('search %j lists %j under "Matching settings", in %s', async (query, labels, section) => {
    fakeServer({});
    const { user, dialog } = await openDialog();
    await user.type(within(dialog).getByRole('searchbox'), query);
    const results = within(dialog).getByRole('region', { name: 'Matching settings' });
    const buttons = within(results).getAllByRole('button');
    expect(buttons.map((button) => button.firstChild?.textContent)).toEqual(labels);
    expect(buttons[0]).toHaveTextContent(`in ${section}`);
  });

  it('shows the sections, not "no match", for a search of spaces', async () => {
    fakeServer({});
    const { user, dialog } = await openDialog();
    await user.type(within(dialog).getByRole('searchbox'), '   ');
    expect(within(dialog).getByRole('navigation', { name: 'Settings sections' })).toBeInTheDocument();
    expect(within(dialog).queryByText('No settings match your search')).toBeNull();
    await user.type(within(dialog).getByRole('searchbox'), 'zebra');
    expect(within(dialog).getByText('No settings match your search')).toBeInTheDocument();
  });

  it('picking a result opens its section and rings the field; picking a section clears search and ring', async () => {
    fakeServer({});
    // The test page has no layout, hence no scrolling of its own.
    const scrollIntoView = vi.fn();
    Element.prototype.scrollIntoView = scrollIntoView;
    const { user, dialog } = await openDialog();
    await user.type(within(dialog).getByRole('searchbox'), 'motion');
    await user.click(within(dialog).getByRole('button', { name: /Motion/ }));
    expect(within(dialog).getByRole('heading', { name: 'Appearance' })).toBeInTheDocument();
    expect(within(dialog).getByRole('searchbox')).toHaveValue('');
    const ringed = () =>
      dialog.querySelector('[data-highlighted="true"]')?.getAttribute('data-setting-field');
    expect(ringed()).toBe('reduceMotion');
    expect(scrollIntoView).toHaveBeenCalledWith({ block: 'center', behavior: 'smooth' });
    await user.click(within(dialog).getByRole('button', { name: 'Appearance' }));
    expect(ringed()).toBeUndefined();
  });

  it('keeps "Save changes" off after typing and deleting, and saves the whole profile draft', async () => {
    const patches = fakeServer({ profile: { full_name: 'Ada', work_description: 'legal' } });
    const { user, dialog } = await openDialog();
    const save = within(dialog).getByRole('button', { name: 'Save changes' });
    const name = await within(dialog).findByLabelText('Full name');
    await waitFor(() => expect(name).toHaveValue('Ada'));
    await user.type(name, 'x');
    expect(save).toBeEnabled();
    await user.type(name, '{Backspace}');
    expect(save).toBeDisabled();
    await user.type(within(dialog).getByLabelText('What should we call you?'), 'Ad');
    await user.click(save);
    await waitFor(() => expect(toast.success).toHaveBeenCalledWith('Changes saved'));
    expect(patches).toEqual([{ profile: { full_name: 'Ada', call_name: 'Ad', work_description: 'legal' } }]);
    expect(save).toBeDisabled();
  });

  it('compares the instructions exactly and saves them untrimmed', async () => {
    const patches = fakeServer({ preferences: { personal_instructions: 'Be brief' } });
    const { user, dialog } = await openDialog();
    await user.click(within(dialog).getByRole('button', { name: 'Preferences' }));
    const save = within(dialog).getByRole('button', { name: 'Save changes' });
    const instructions = within(dialog).getByLabelText('Instructions for the assistant');
    await user.type(instructions, ' ');
    expect(save).toBeEnabled();
    await user.click(save);
    await waitFor(() => expect(patches).toEqual([{ preferences: { personal_instructions: 'Be brief ' } }]));
  });
});
