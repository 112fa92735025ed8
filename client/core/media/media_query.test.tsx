import { act, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { motionPreferenceStore, isReducedMotion, useReducedMotion } from '../motion/reduced_motion';
import { installFakeMedia, type FakeMedia } from './fake_media';
import {
  PHONE_LAYOUT_QUERY,
  REDUCED_MOTION_QUERY,
  TOUCH_DEVICE_QUERY,
  usePhoneLayout,
  useTouchDevice,
} from './media_query';

function Probe() {
  const phone = usePhoneLayout();
  const touch = useTouchDevice();
  const reduced = useReducedMotion();
  return <output>{`phone=${phone} touch=${touch} reduced=${reduced}`}</output>;
}

let media: FakeMedia | undefined;
afterEach(() => {
  media?.restore();
  motionPreferenceStore.setState({ userReducedMotion: false });
});

describe('media-query hooks', () => {
  it('re-render when a query result changes', () => {
    media = installFakeMedia();
    render(<Probe />);
    expect(screen.getByRole('status')).toHaveTextContent('phone=false touch=false reduced=false');
    act(() => media?.set(PHONE_LAYOUT_QUERY, true));
    act(() => media?.set(TOUCH_DEVICE_QUERY, true));
    expect(screen.getByRole('status')).toHaveTextContent('phone=true touch=true reduced=false');
    act(() => media?.set(PHONE_LAYOUT_QUERY, false));
    expect(screen.getByRole('status')).toHaveTextContent('phone=false touch=true');
  });
});

describe('reduced motion', () => {
  it.each([
    [false, false, false],
    [true, false, true],
    [false, true, true],
    [true, true, true],
  ])('system %s, user preference %s → reduced %s', (system, user, expected) => {
    media = installFakeMedia({ [REDUCED_MOTION_QUERY]: system });
    motionPreferenceStore.getState().setUserReducedMotion(user);
    render(<Probe />);
    expect(screen.getByRole('status')).toHaveTextContent(`reduced=${expected}`);
    expect(isReducedMotion()).toBe(expected);
  });
});
