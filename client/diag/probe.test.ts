// The probe against a scripted host and a fake frame clock: which modes run, what the report holds,
// and that failures and browsers stay silent.
import { describe, expect, it } from 'vitest';
import { installFakeBridge } from '../core/host/fake_bridge';
import { runDiagnosticsProbe, type DiagReport } from './probe';
import type { FrameClock } from './sample_frames';
import { OVERLAY_ID, turnText } from './scroll_test';

/** Frames every 16 ms (a 25 ms frame every tenth), delivered as microtasks. */
function fakeClock(onFrame: () => void = () => undefined): FrameClock {
  let time = 0;
  let frame = 0;
  return {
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

describe('runDiagnosticsProbe', () => {
  it('never asks for a mode outside the desktop host', async () => {
    await expect(runDiagnosticsProbe(fakeClock())).resolves.toBeUndefined();
  });

  it.each(['', 'Scroll', null])('does nothing more for the mode %j', async (mode) => {
    const { bridge, reports } = hostWithMode(mode);
    await runDiagnosticsProbe(fakeClock());
    expect(bridge.calls.map((call) => call.command)).toEqual(['diag_mode']);
    expect(reports).toEqual([]);
  });

  it('stops silently when diag_mode is refused', async () => {
    const bridge = installFakeBridge({});
    await expect(runDiagnosticsProbe(fakeClock())).resolves.toBeUndefined();
    expect(bridge.calls.map((call) => call.command)).toEqual(['diag_mode']);
  });

  it('reports the resting page with a null scroll in mode "idle"', async () => {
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
    expect(report.inner).toMatch(/^\d+x\d+$/);
    expect(report.screen).toMatch(/^\d+x\d+$/);
    expect(report.screen_pos).toMatch(/^-?\d+,-?\d+$/);
    expect(typeof report.device_pixel_ratio).toBe('number');
    expect(report.user_agent).toBe(navigator.userAgent);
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

  it('ignores a failing diag_report', async () => {
    installFakeBridge({
      diag_mode: () => 'idle',
      diag_report: () => Promise.reject(new Error('refused')),
    });
    await expect(runDiagnosticsProbe(fakeClock())).resolves.toBeUndefined();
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
