import { act, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { installFakeMedia, type FakeMedia } from '../../core/media/fake_media';
import { REDUCED_MOTION_QUERY } from '../../core/media/media_query';
import { motionPreferenceStore } from '../../core/motion/reduced_motion';
import { REDUCE_MOTION_CLASS, useReducedMotionClass } from './reduced_motion_class';

function Probe({ root }: { root: HTMLElement }) {
  useReducedMotionClass(root);
  return null;
}

describe('reduced-motion class', () => {
  let media: FakeMedia | undefined;
  afterEach(() => {
    media?.restore();
    motionPreferenceStore.setState({ userReducedMotion: false });
  });

  it('follows the system query and the user preference as they change', () => {
    media = installFakeMedia();
    const root = document.createElement('html');
    root.classList.add('dark');
    render(<Probe root={root} />);
    expect(root.className).toBe('dark');
    act(() => media?.set(REDUCED_MOTION_QUERY, true));
    expect(root.classList.contains(REDUCE_MOTION_CLASS)).toBe(true);
    act(() => media?.set(REDUCED_MOTION_QUERY, false));
    expect(root.classList.contains(REDUCE_MOTION_CLASS)).toBe(false);
    act(() => motionPreferenceStore.getState().setUserReducedMotion(true));
    expect(root.classList.contains(REDUCE_MOTION_CLASS)).toBe(true);
    act(() => motionPreferenceStore.getState().setUserReducedMotion(false));
    expect(root.className).toBe('dark');
  });
});
