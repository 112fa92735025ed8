import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { createHashRouter, RouterProvider } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { initCatalogues, loadNamespaces } from '../../core/i18n/i18n';
import { installFakeMedia, type FakeMedia } from '../../core/media/fake_media';
import { REDUCED_MOTION_QUERY } from '../../core/media/media_query';
import GuidePage, { CONTENTS_QUERY } from './guide_page';

/** The test page has no layout: observers never report and scrolling only records where it was asked to go. */
class SilentObserver {
  observe() {}
  unobserve() {}
  disconnect() {}
}

let media: FakeMedia;
const scrolledTo: string[] = [];

beforeEach(async () => {
  initCatalogues();
  await loadNamespaces(['guide']);
  vi.stubGlobal('IntersectionObserver', SilentObserver);
  Element.prototype.scrollIntoView = vi.fn(function (this: Element) {
    scrolledTo.push(this.id);
  });
  scrolledTo.length = 0;
  window.location.hash = '#/guide';
});
afterEach(() => media.restore());

function renderGuide(wide: boolean) {
  media = installFakeMedia({ [CONTENTS_QUERY]: wide, [REDUCED_MOTION_QUERY]: true });
  render(<RouterProvider router={createHashRouter([{ path: '/guide', element: <GuidePage /> }])} />);
}

describe('the guide page', { timeout: 20_000 }, () => {
  it('opens on the first section, without "Back to top"', () => {
    renderGuide(true);
    const contents = screen.getByRole('navigation', { name: 'On this page' });
    expect(within(contents).getByRole('link', { current: 'location' })).toHaveTextContent(
      'What is Veyrak Pro',
    );
    expect(screen.queryByRole('button', { name: 'Back to top' })).toBeNull();
  });

  it('a contents entry jumps to its section and marks it, leaving the route as it was', async () => {
    renderGuide(true);
    const user = userEvent.setup();
    const contents = screen.getByRole('navigation', { name: 'On this page' });
    await user.click(within(contents).getByRole('link', { name: 'Privacy & audit' }));
    expect(window.location.hash).toBe('#/guide');
    expect(scrolledTo).toEqual(['privacy']);
    expect(within(contents).getByRole('link', { current: 'location' })).toHaveTextContent('Privacy & audit');
    await user.click(screen.getByRole('button', { name: 'Back to top' }));
    expect(scrolledTo).toEqual(['privacy', 'what']);
    expect(screen.queryByRole('button', { name: 'Back to top' })).toBeNull();
  });

  it('has no contents on narrow windows, and every section with its lists', () => {
    renderGuide(false);
    expect(screen.queryByRole('navigation')).toBeNull();
    expect(screen.getAllByRole('heading', { level: 2 })).toHaveLength(10);
    const what = document.getElementById('what')!;
    expect(
      within(what)
        .getAllByRole('term')
        .map((term) => term.textContent),
    ).toEqual(['On your premises', 'Nothing leaves', 'You stay in control']);
    expect(document.querySelectorAll('#chatting .guide-section__paragraph')).toHaveLength(3);
  });
});
