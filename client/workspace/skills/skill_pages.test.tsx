import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { installFakeFetch, unreachable, type FakeFetch, type Responder } from '../../core/api/fake_fetch';
import { setLanguage } from '../../core/i18n/i18n';
import { uiStore } from '../../core/stores/ui_store';
import { QueryClientProvider } from '@tanstack/react-query';
import { render } from '@testing-library/react';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { createQueryClient } from '../../core/api/query_client';
import { setTestSession } from '../../core/api/test_session';
import { loadNamespaces } from '../../core/i18n/i18n';
import { skillsRoutes } from './routes';
import type { Skill } from './display';
import { translateBuiltinStore } from './display';

beforeAll(() => loadNamespaces(['skills', 'skills-builtin', 'chat']));

/** The skill routes as the frame places them, beside a chat screen to land on. */
async function renderRoutes(path: string) {
  await setTestSession({ url: 'http://127.0.0.1:8787', token: 'token-1' });
  const router = createMemoryRouter(
    [{ path: '/', children: [...(skillsRoutes.frame ?? []), { path: 'chat', element: <p>chat</p> }] }],
    { initialEntries: [path] },
  );
  render(
    <QueryClientProvider client={createQueryClient()}>
      <RouterProvider router={router} />
    </QueryClientProvider>,
  );
  return { router };
}

const POLICY: Skill = {
  id: 'skill-policy',
  name: 'Policy advisor',
  slug: 'policy-advisor',
  description: 'Explains policies.',
  about: 'Quotes **the clause** it relies on.',
  icon: 'shield_check',
  tool_names: ['kb_search', 'artifact_create', 'jira_lookup'],
  source: 'builtin',
  builtin_key: 'policy-advisor',
  is_default: false,
};
const BARE: Skill = {
  id: 'skill/bare',
  name: 'Bare',
  description: '',
  tool_names: [],
  source: 'custom',
  is_default: false,
};

const skillRequests = (fetch: FakeFetch) =>
  fetch.requests.filter((request) => new URL(request.url).pathname === '/api/v1/skills').length;

const answering =
  (items: Skill[]): Responder =>
  () =>
    Response.json({ items });

afterEach(async () => {
  await setLanguage('en');
  translateBuiltinStore.setState({ translate: true });
});

describe('skill library', () => {
  it('lists skills as cards in server order and opens one', async () => {
    const fetch = installFakeFetch(answering([POLICY, BARE]));
    const user = userEvent.setup();
    const { router } = await renderRoutes('/skills');
    const cards = await screen.findAllByRole('button', { name: /^Open / });
    expect(cards.map((card) => card.getAttribute('aria-label'))).toEqual([
      'Open Policy advisor',
      'Open Bare',
    ]);
    expect(within(cards[0]!).getByText('policy-advisor')).toBeInTheDocument();
    expect(within(cards[1]!).getByText('No description yet.')).toBeInTheDocument();
    expect(skillRequests(fetch)).toBe(1);
    cards[1]!.focus();
    await user.keyboard('{Enter}');
    expect(await screen.findByRole('heading', { name: 'Bare' })).toBeInTheDocument();
    expect(router.state.location.pathname).toBe('/skills/skill%2Fbare');
  }, 15_000);

  it.each([
    ['an empty list', answering([])],
    ['a failed list', unreachable],
  ])(
    'shows the empty state for %s',
    async (_name, responder) => {
      installFakeFetch(responder);
      await renderRoutes('/skills');
      expect(await screen.findByText('No skills yet', {}, { timeout: 8000 })).toBeInTheDocument();
    },
    12_000,
  );
});

describe('skill page', () => {
  it('shows tools, the about text as Markdown, and starts a chat with the skill', async () => {
    installFakeFetch(answering([POLICY]));
    const user = userEvent.setup();
    const { router } = await renderRoutes('/skills/skill-policy');
    expect(await screen.findByRole('heading', { name: 'Policy advisor' })).toBeInTheDocument();
    expect(screen.getByText('Searched knowledge')).toBeInTheDocument();
    expect(screen.getByText('Created an artifact')).toBeInTheDocument();
    expect(screen.getByText('jira_lookup')).toBeInTheDocument();
    expect((await screen.findByText('the clause')).tagName).toBe('STRONG');
    await user.click(screen.getByRole('button', { name: 'Start a chat with this skill' }));
    expect(uiStore.getState().lastSkillId).toBe('skill-policy');
    await vi.waitFor(() => expect(router.state.location.pathname).toBe('/chat'));
  }, 15_000);

  it('follows the interface language and the translate setting without a new request', async () => {
    const fetch = installFakeFetch(answering([POLICY]));
    await renderRoutes('/skills/skill-policy');
    await screen.findByRole('heading', { name: 'Policy advisor' });
    await setLanguage('ru');
    expect(await screen.findByRole('heading', { name: 'Консультант по политикам' })).toBeInTheDocument();
    translateBuiltinStore.getState().setTranslate(false);
    expect(await screen.findByRole('heading', { name: 'Policy advisor' })).toBeInTheDocument();
    expect(skillRequests(fetch)).toBe(1);
  });

  it('says when the skill is not in the list', async () => {
    installFakeFetch(answering([BARE]));
    await renderRoutes('/skills/gone');
    expect(await screen.findByText('Skill unavailable')).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Skill' })).toBeInTheDocument();
  });

  it('says so when a skill has no tools and no long description', async () => {
    installFakeFetch(answering([BARE]));
    await renderRoutes('/skills/skill%2Fbare');
    expect(await screen.findByText('This skill answers from the conversation alone.')).toBeInTheDocument();
    expect(screen.getByText('This skill has no long description yet.')).toBeInTheDocument();
  });
});
