import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  ClipboardImageCheck,
  holdsWholePicture,
  screenshotName,
  type ClipboardImageServices,
  type ClipboardPicture,
} from './clipboard_image_check';

describe('holdsWholePicture', () => {
  it.each([
    [2, 2, 16, true],
    [2, 2, 20, true],
    [2, 2, 15, false],
    [0, 2, 0, false],
    [2, 0, 64, false],
    [-1, -1, 4, false],
    [1, 1, 4, true],
  ])('%s × %s with %s bytes → %s', (width, height, length, whole) => {
    expect(holdsWholePicture(width, height, new Uint8Array(length))).toBe(whole);
  });
});

it('names a screenshot after the clock', () => {
  expect(screenshotName(1_765_000_000_123)).toBe('screenshot-1765000000123.png');
});

describe('ClipboardImageCheck', () => {
  let added: File[];
  let reads: number;
  let picture: ClipboardPicture | null;
  let closed: number;
  let services: ClipboardImageServices;

  const image = (width: number, height: number, bytes: number): ClipboardPicture => ({
    width,
    height,
    rgba: () => Promise.resolve(new Uint8Array(bytes)),
    close: () => {
      closed += 1;
      return Promise.resolve();
    },
  });

  beforeEach(() => {
    vi.useFakeTimers();
    added = [];
    reads = 0;
    closed = 0;
    picture = image(2, 1, 8);
    services = {
      readImage: () => {
        reads += 1;
        return Promise.resolve(picture);
      },
      encodePng: () => Promise.resolve(new Blob(['png'], { type: 'image/png' })),
      addFile: (file) => added.push(file),
      now: () => 42,
    };
  });
  afterEach(() => vi.useRealTimers());

  it('adds the clipboard picture as a PNG named after the time, after the delay', async () => {
    new ClipboardImageCheck(services).schedule(250);
    await vi.advanceTimersByTimeAsync(249);
    expect(reads).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(added.map((file) => [file.name, file.type])).toEqual([['screenshot-42.png', 'image/png']]);
    expect(closed).toBe(1);
  });

  it('a second Ctrl+V reschedules instead of checking twice', async () => {
    const check = new ClipboardImageCheck(services);
    check.schedule(250);
    await vi.advanceTimersByTimeAsync(200);
    check.schedule(250);
    await vi.advanceTimersByTimeAsync(200);
    expect(reads).toBe(0);
    await vi.advanceTimersByTimeAsync(50);
    expect(reads).toBe(1);
    expect(added).toHaveLength(1);
  });

  it('a paste cancels the pending check', async () => {
    const check = new ClipboardImageCheck(services);
    check.schedule(250);
    check.cancel();
    await vi.advanceTimersByTimeAsync(1000);
    expect(reads).toBe(0);
    expect(added).toEqual([]);
  });

  it('drops what a check cancelled while running finds', async () => {
    let release!: (value: ClipboardPicture | null) => void;
    services.readImage = () => new Promise((resolve) => (release = resolve));
    const check = new ClipboardImageCheck(services);
    check.runNow();
    check.cancel();
    release(image(1, 1, 4));
    await vi.runAllTimersAsync();
    expect(added).toEqual([]);
  });

  it.each<[string, () => void]>([
    ['an empty clipboard', () => (picture = null)],
    ['too few pixels', () => (picture = image(2, 2, 15))],
    ['a zero-sized picture', () => (picture = image(0, 5, 0))],
    ['a refusing host', () => (services.readImage = () => Promise.reject('not granted'))],
    ['a failing encoder', () => (services.encodePng = () => Promise.reject(new Error('no canvas')))],
  ])('%s yields nothing, silently', async (_case, arrange) => {
    arrange();
    new ClipboardImageCheck(services).runNow();
    await vi.runAllTimersAsync();
    expect(added).toEqual([]);
  });
});
