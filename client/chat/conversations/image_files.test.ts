import { describe, expect, it } from 'vitest';
import { isImageFile } from './image_files';

describe('isImageFile', () => {
  it.each([
    ['image/png', 'a.bin', true],
    ['', 'photo.JPG', true],
    ['application/octet-stream', ' drawing.svg ', true],
    ['', 'scan.jpeg', true],
    ['', 'notes.png.txt', false],
    ['', 'png', false],
    ['text/plain', 'readme.md', false],
    ['imagex/png', 'a', false],
    [null, 'снимок.webp', true],
  ])('type %j, name %j → %s', (type, name, image) => {
    expect(isImageFile({ type, name })).toBe(image);
  });
});
