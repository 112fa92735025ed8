import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { setTestSession } from '../../core/api/test_session';
import { loadNamespaces } from '../../core/i18n/i18n';
import { sessionStore } from '../../core/session/session_store';
import { idleVerdict } from './idle_verdict';
import IdleWatcher from './idle_watcher';

describe('idle verdict', () => {
  it.each<[string, number, number, ReturnType<typeof idleVerdict>]>([
    ['1 min: quiet before half the timeout', 60_000, 29_000, { kind: 'quiet' }],
    ['1 min: warns at 30 s', 60_000, 30_000, { kind: 'warn', seconds: 30 }],
    ['1 min: rounds the seconds up', 60_000, 30_500, { kind: 'warn', seconds: 30 }],
    ['1 min: last second', 60_000, 59_999, { kind: 'warn', seconds: 1 }],
    ['1 min: signs out at 60 s', 60_000, 60_000, { kind: 'signOut' }],
    ['10 min: quiet until the last minute', 600_000, 539_999, { kind: 'quiet' }],
    ['10 min: warns for the last 60 s', 600_000, 540_000, { kind: 'warn', seconds: 60 }],
    ['10 min: signs out at 10 min', 600_000, 600_001, { kind: 'signOut' }],
  ])('%s', (_name, timeout, idleFor, verdict) => {
    expect(idleVerdict(timeout, idleFor)).toEqual(verdict);
  });
});

describe('the idle watcher', () => {
  beforeAll(() => loadNamespaces(['auth']));
  beforeEach(async () => {
    await setTestSession({ url: 'http://core.test', token: 'tok', idleMinutes: 1 });
    vi.useFakeTimers();
  });
  afterEach(() => vi.useRealTimers());

  const warning = () => screen.queryByRole('status');
  const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

  it('with 1 minute warns 30 s after the last activity and signs out at 60 s', async () => {
    render(<IdleWatcher />);
    await advance(29_000);
    expect(warning()).toBeNull();
    await advance(1_000);
    expect(warning()).toHaveTextContent("You'll be signed out in 30 s");
    await advance(29_000);
    expect(warning()).toHaveTextContent("You'll be signed out in 1 s");
    expect(sessionStore.getState().token).toBe('tok');
    await advance(1_000);
    expect(sessionStore.getState()).toMatchObject({ token: null, signedOutReason: 'idle' });
  });

  it('with 10 minutes warns only for the last 60 s', async () => {
    sessionStore.setState({ idleMinutes: 10 });
    render(<IdleWatcher />);
    await advance(539_000);
    expect(warning()).toBeNull();
    await advance(1_000);
    expect(warning()).toHaveTextContent("You'll be signed out in 60 s");
  });

  it.each<[string, () => void]>([
    ['moving the pointer', () => fireEvent.pointerMove(window)],
    ['a key press', () => fireEvent.keyDown(document.body, { key: 'a' })],
    ['scrolling inside an element', () => fireEvent.scroll(document.body)],
    ['"Stay signed in"', () => fireEvent.click(screen.getByRole('button', { name: 'Stay signed in' }))],
  ])('%s hides the warning within a second and starts the wait again', async (_name, act_) => {
    render(<IdleWatcher />);
    await advance(45_000);
    expect(warning()).not.toBeNull();
    act(act_);
    await advance(1_000);
    expect(warning()).toBeNull();
    await advance(28_000);
    expect(warning()).toBeNull();
    expect(sessionStore.getState().token).toBe('tok');
  });

  it('stops listening and ticking once unmounted', async () => {
    const view = render(<IdleWatcher />);
    view.unmount();
    await advance(120_000);
    expect(sessionStore.getState().token).toBe('tok');
  });
});
