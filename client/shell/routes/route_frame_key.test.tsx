import { act, render, screen } from '@testing-library/react';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { afterEach, describe, expect, it } from 'vitest';
import { installFakeBridge } from '../../core/host/fake_bridge';
import { installFakeMedia, type FakeMedia } from '../../core/media/fake_media';
import { REDUCED_MOTION_QUERY } from '../../core/media/media_query';
import { RouteFrame } from '../frame/route_frame';
import { routeFrameKey } from './route_frame_key';

describe('route-frame key', () => {
  it.each([
    ['/', 'chat/'],
    ['', 'chat/'],
    ['/chat', 'chat/'],
    ['/chat/', 'chat/'],
    ['/chat/c1', 'chat/c1'],
    ['/chat/c1/', 'chat/c1'],
    ['/chat/c%2F1', 'chat/c%2F1'],
    ['/chat/Զրույց', 'chat/Զրույց'],
    ['/knowledge', 'knowledge'],
    ['/knowledge/k1', 'knowledge'],
    ['/projects/p1', 'projects'],
    ['/admin/users/u1', 'admin'],
    ['/settings', 'settings'],
    ['//knowledge//k1', 'knowledge'],
    ['/nowhere', 'nowhere'],
  ])('%j → %j', (pathname, key) => {
    expect(routeFrameKey(pathname)).toBe(key);
  });

  it('keeps the frame inside a section and replaces it on a new section or conversation', async () => {
    const router = createMemoryRouter(
      [
        {
          path: '*',
          element: (
            <RouteFrame>
              <input aria-label="draft" />
            </RouteFrame>
          ),
        },
      ],
      {
        initialEntries: ['/knowledge'],
      },
    );
    render(<RouterProvider router={router} />);
    const first = screen.getByRole('textbox');
    await act(() => router.navigate('/knowledge/k1'));
    expect(screen.getByRole('textbox')).toBe(first);
    await act(() => router.navigate('/chat/c1'));
    const second = screen.getByRole('textbox');
    expect(second).not.toBe(first);
    await act(() => router.navigate('/chat/c2'));
    expect(screen.getByRole('textbox')).not.toBe(second);
  });
});

describe('route-frame animation', () => {
  let media: FakeMedia | undefined;
  afterEach(() => media?.restore());

  it.each([
    ['a browser', false, false, true],
    ['the desktop host', true, false, false],
    ['reduced motion', false, true, false],
    ['the desktop host under reduced motion', true, true, false],
  ])('in %s plays: %s', (_name, inHost, reduced, animated) => {
    if (inHost) installFakeBridge();
    media = installFakeMedia({ [REDUCED_MOTION_QUERY]: reduced });
    const router = createMemoryRouter([{ path: '*', element: <RouteFrame>content</RouteFrame> }]);
    render(<RouterProvider router={router} />);
    expect(screen.getByText('content').hasAttribute('data-animated')).toBe(animated);
  });
});
