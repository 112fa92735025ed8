// The clipboard-image check loads after the composer has appeared, yet a paste can come first: until the check
// arrives, the last request made stands in line and is carried out on arrival, keeping what is left of its delay.
import type { ClipboardImageCheck } from './clipboard_image_check';

export type ClipboardCheckControl = Pick<ClipboardImageCheck, 'schedule' | 'runNow' | 'cancel'>;

export class DeferredClipboardCheck implements ClipboardCheckControl {
  private check: ClipboardCheckControl | null = null;
  private waiting: ((check: ClipboardCheckControl) => void) | null = null;

  constructor(private readonly now: () => number) {}

  schedule(delayMs: number): void {
    if (this.check) return this.check.schedule(delayMs);
    const due = this.now() + delayMs;
    this.waiting = (check) => check.schedule(Math.max(0, due - this.now()));
  }

  runNow(): void {
    if (this.check) return this.check.runNow();
    this.waiting = (check) => check.runNow();
  }

  cancel(): void {
    this.waiting = null;
    this.check?.cancel();
  }

  attach(check: ClipboardCheckControl): void {
    this.check = check;
    const waiting = this.waiting;
    this.waiting = null;
    waiting?.(check);
  }

  /** Forgets the check and anything waiting for it, when the composer goes away. */
  detach(): void {
    this.waiting = null;
    this.check = null;
  }
}
