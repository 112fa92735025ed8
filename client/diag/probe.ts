// The diagnostics probe: when the host reports a mode, measure frames at rest (and while scrolling in
// mode "scroll") and hand the report to the host. Every failure ends the probe silently.
import { invoke, isDesktopHost } from '../core/host/bridge';
import type { FrameStatistics } from './frame_stats';
import { browserFrameClock, sampleFrames, type FrameClock } from './sample_frames';
import { runScrollTest } from './scroll_test';

export type DiagMode = 'idle' | 'scroll';

export interface DiagReport {
  mode: DiagMode;
  idle: FrameStatistics;
  scroll: FrameStatistics | null;
  device_pixel_ratio: number;
  screen: string;
  screen_pos: string;
  inner: string;
  user_agent: string;
}

function describeView(): Omit<DiagReport, 'mode' | 'idle' | 'scroll'> {
  return {
    device_pixel_ratio: window.devicePixelRatio,
    screen: `${window.screen.width}x${window.screen.height}`,
    screen_pos: `${window.screenX},${window.screenY}`,
    inner: `${window.innerWidth}x${window.innerHeight}`,
    user_agent: navigator.userAgent,
  };
}

/** Resolves once the probe has finished or given up; never rejects. */
export async function runDiagnosticsProbe(clock: FrameClock = browserFrameClock): Promise<void> {
  if (!isDesktopHost()) return;
  try {
    const mode = await invoke<string>('diag_mode');
    if (mode !== 'idle' && mode !== 'scroll') return;
    const idle = await sampleFrames(undefined, clock);
    const scroll = mode === 'scroll' ? await runScrollTest(clock) : null;
    const report: DiagReport = { mode, idle, scroll, ...describeView() };
    await invoke('diag_report', { report }).catch(() => undefined);
  } catch {
    // The probe is a measurement aid; the client goes on as if it had never run.
  }
}

/** The start-up slot: starts the probe without waiting for it. */
export function startDiagnostics(): void {
  void runDiagnosticsProbe();
}
