// On the desktop host a pasted screenshot often reaches the page as no paste event at all, or as one without
// files, so the composer asks the host's clipboard for an image itself. At most one check is pending or running;
// a newer paste cancels the older check, and a cancelled check drops whatever it finds.

export interface ClipboardPicture {
  width: number;
  height: number;
  rgba(): Promise<Uint8Array>;
  close(): Promise<void>;
}

export interface ClipboardImageServices {
  readImage(): Promise<ClipboardPicture | null>;
  encodePng(rgba: Uint8Array, width: number, height: number): Promise<Blob>;
  addFile(file: File): void;
  now(): number;
}

/** Whether the pixels cover the whole picture: four bytes (red, green, blue, alpha) per pixel. */
export function holdsWholePicture(width: number, height: number, rgba: Uint8Array): boolean {
  return width > 0 && height > 0 && rgba.length >= width * height * 4;
}

export function screenshotName(now: number): string {
  return `screenshot-${now}.png`;
}

export class ClipboardImageCheck {
  private timer: ReturnType<typeof setTimeout> | undefined;
  private generation = 0;
  private running = false;

  constructor(private readonly services: ClipboardImageServices) {}

  /** Replaces any pending check by one that runs after `delayMs`. */
  schedule(delayMs: number): void {
    this.cancel();
    this.timer = setTimeout(() => {
      this.timer = undefined;
      void this.run();
    }, delayMs);
  }

  runNow(): void {
    this.cancel();
    void this.run();
  }

  cancel(): void {
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = undefined;
    this.generation += 1;
  }

  private async run(): Promise<void> {
    if (this.running) return;
    this.running = true;
    const generation = this.generation;
    try {
      const file = await this.readScreenshot();
      if (file && generation === this.generation) this.services.addFile(file);
    } catch {
      // A clipboard without a usable image is the common case, not an error worth showing.
    } finally {
      this.running = false;
    }
  }

  private async readScreenshot(): Promise<File | null> {
    const picture = await this.services.readImage();
    if (!picture) return null;
    try {
      const { width, height } = picture;
      const rgba = await picture.rgba();
      if (!holdsWholePicture(width, height, rgba)) return null;
      const png = await this.services.encodePng(rgba, width, height);
      return new File([png], screenshotName(this.services.now()), { type: 'image/png' });
    } finally {
      void picture.close().catch(() => undefined);
    }
  }
}
