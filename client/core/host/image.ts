// Images decoded by the host. The pixels stay in the host until asked for; close releases them.
import { invoke } from './bridge';
import { invokeForBytes } from './host_values';

export interface ImageSize {
  width: number;
  height: number;
}

export interface HostImageHandle extends ImageSize {
  rid: number;
}

export class HostImage {
  constructor(private readonly handle: HostImageHandle) {}

  get width(): number {
    return this.handle.width;
  }

  get height(): number {
    return this.handle.height;
  }

  /** Tight rows of width × 4 bytes (red, green, blue, alpha). */
  rgba(): Promise<Uint8Array> {
    return invokeForBytes(invoke('image_rgba', { rid: this.handle.rid }), 'image_rgba');
  }

  size(): Promise<ImageSize> {
    return invoke<ImageSize>('image_size', { rid: this.handle.rid });
  }

  async close(): Promise<void> {
    await invoke('resource_close', { rid: this.handle.rid });
  }
}

export async function imageFromBytes(bytes: Uint8Array): Promise<HostImage> {
  return new HostImage(await invoke<HostImageHandle>('image_from_bytes', {}, bytes));
}

export async function imageFromPath(path: string): Promise<HostImage> {
  return new HostImage(await invoke<HostImageHandle>('image_from_path', { path }));
}
