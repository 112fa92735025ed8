// The probe against a scripted host and a fake frame clock: which modes run, what the report holds,
// and that failures and browsers stay silent.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge } from '../core/host/fake_bridge';
import { runDiagnosticsProbe, type DiagReport } from './probe';
import type { FrameClock } from './sample_frames';
import { OVERLAY_ID, turnText } from './scroll_test';

// Every host call is counted, including the ones a browser page must never make. A plain wrapper rather than
// a mock function: a mock subscribes to the promises it returns, which would hide an unhandled rejection.
const hostCalls = vi.hoisted(() => [] as string[]);
vi.mock('../core/host/bridge', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../core/host/bridge')>();
  const invoke: typeof actual.invoke = (command, ...rest) => {
    hostCalls.push(command);
    return actual.invoke(command, ...rest);
  };
  return { ...actual, invoke };
});

/** Frames every 16 ms (a 25 ms frame every tenth), delivered as microtasks; counts the frames asked for. */
function fakeClock(onFrame: () => void = () => undefined): FrameClock & { frames: () => number } {
  let time = 0;
  let frame = 0;
  return {
    frames: () => frame,
    now: () => time,
    nextFrame(callback) {
      frame += 1;
      time += frame % 10 === 0 ? 25 : 16;
      queueMicrotask(() => {
        onFrame();
        callback(time);
      });
    },
  };
}

function hostWithMode(mode: unknown) {
  const reports: unknown[] = [];
  const bridge = installFakeBridge({
    diag_mode: () => mode,
    diag_report: (args) => {
      reports.push(args?.report);
      return null;
    },
  });
  return { bridge, reports };
}

/** Console output and unhandled rejections while the probe runs: a silent probe leaves none. */
function watchNoise() {
  const console = [vi.spyOn(globalThis.console, 'error'), vi.spyOn(globalThis.console, 'warn')];
  const unhandled: unknown[] = [];
  const onUnhandled = (reason: unknown) => unhandled.push(reason);
  process.on('unhandledRejection', onUnhandled);
  return {
    async noise() {
      // Unhandled rejections are reported after the microtasks of the current turn.
      await new Promise((resolve) => setTimeout(resolve, 0));
      process.off('unhandledRejection', onUnhandled);
      return { console: console.flatMap((spy) => spy.mock.calls), unhandled };
    },
  };
}

/** Distinct sizes and positions, so a field filled from the wrong source shows. */
function placeWindow() {
  const values: Record<string, number> = { innerWidth: 1280, innerHeight: 800, screenX: 320, screenY: -140 };
  for (const [key, value] of Object.entries(values)) {
    vi.spyOn(window, key as 'innerWidth', 'get').mockReturnValue(value);
  }
  vi.spyOn(window, 'devicePixelRatio', 'get').mockReturnValue(1.5);
  vi.spyOn(window.screen, 'width', 'get').mockReturnValue(1920);
  vi.spyOn(window.screen, 'height', 'get').mockReturnValue(1080);
}

describe('runDiagnosticsProbe', () => {
  beforeEach(() => {
    hostCalls.length = 0;
  });
  afterEach(() => {
    vi.restoreAllMocks();
  });

  it('never asks for a mode or measures outside the desktop host', async () => {
    const clock = fakeClock();
    await runDiagnosticsProbe(clock);
    expect(hostCalls).toEqual([]);
    expect(clock.frames()).toBe(0);
  });

  it.each(['', 'Scroll', null])('does nothing more for the mode %j', async (mode) => {
    const { bridge, reports } = hostWithMode(mode);
    await runDiagnosticsProbe(fakeClock());
    expect(bridge.calls.map((call) => call.command)).toEqual(['diag_mode']);
    expect(reports).toEqual([]);
  });

  it('stops silently when diag_mode is refused', async () => {
    const bridge = installFakeBridge({});
    const clock = fakeClock();
    const watch = watchNoise();
    await runDiagnosticsProbe(clock);
    expect(bridge.calls.map((call) => call.command)).toEqual(['diag_mode']);
    expect(clock.frames()).toBe(0);
    expect(await watch.noise()).toEqual({ console: [], unhandled: [] });
  });

  it('reports the resting page with a null scroll in mode "idle"', async () => {
    placeWindow();
    const { reports } = hostWithMode('idle');
    await runDiagnosticsProbe(fakeClock());
    expect(reports).toHaveLength(1);
    const report = reports[0] as DiagReport;
    expect(report.mode).toBe('idle');
    expect(report.scroll).toBeNull();
    // 3000 ms of 16 ms frames with a 25 ms frame every tenth: the frame reaching 3000 ms is counted.
    expect(report.idle.frames).toBe(178);
    expect(report.idle.elapsed_ms).toBe(3001);
    expect(report.idle.long_frames).toBe(17);
    expect(report.idle.median_ms).toBe(16);
    expect(report.idle.p95_ms).toBe(25);
    expect(report.inner).toBe('1280x800');
    expect(report.screen).toBe('1920x1080');
    expect(report.screen_pos).toBe('320,-140');
    expect(report.device_pixel_ratio).toBe(1.5);
    expect(report.user_agent).toBe(navigator.userAgent);
    expect(document.getElementById(OVERLAY_ID)).toBeNull();
  });

  it('measures the scroll test over the overlay in mode "scroll" and removes it afterwards', async () => {
    const { reports } = hostWithMode('scroll');
    let overlay: HTMLElement | null = null;
    await runDiagnosticsProbe(
      fakeClock(() => {
        overlay ??= document.getElementById(OVERLAY_ID);
      }),
    );
    const report = reports[0] as DiagReport;
    expect(overlay).not.toBeNull();
    expect(overlay!.getAttribute('aria-hidden')).toBe('true');
    expect(overlay!.style.zIndex).toBe('2147483647');
    expect(overlay!.textContent).toContain('function frame(5) {\n  return 5 * 2\n}');
    expect(overlay!.textContent).not.toContain('function frame(15)');
    expect(overlay!.textContent).toContain('source-299-2.pdf');
    expect(report.mode).toBe('scroll');
    expect(report.scroll?.frames).toBeGreaterThan(0);
    expect(document.getElementById(OVERLAY_ID)).toBeNull();
  });

  it.each([
    ["rejects with the host's text", () => Promise.reject('command not allowed: diag_report')],
    [
      'throws',
      () => {
        throw new Error('the host dropped the call');
      },
    ],
  ])('sends the report once and stays silent when diag_report %s', async (_, failing) => {
    const bridge = installFakeBridge({ diag_mode: () => 'idle', diag_report: failing });
    const watch = watchNoise();
    await runDiagnosticsProbe(fakeClock());
    expect(bridge.calls.map((call) => call.command)).toEqual(['diag_mode', 'diag_report']);
    expect(await watch.noise()).toEqual({ console: [], unhandled: [] });
  });
});

describe('turnText', () => {
  it.each([
    [0, 3, 'the a ordinary'],
    [1, 2, 'prose line'],
    [30, 1, 'rather'],
    [9, 12, 'model paragraph prose line and cost cost real than single the a'],
  ])('turn %i with %i words is "%s"', (turn, count, text) => {
    expect(turnText(turn, count)).toBe(text);
  });
});
