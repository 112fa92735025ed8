// Scales an image down to a thumbnail in the page: decoded once, drawn on a canvas no larger than the
// thumbnail side, and encoded again as JPEG.
import { THUMBNAIL_JPEG_QUALITY, THUMBNAIL_MAX_SIDE } from './image_caches';

/** The drawn size of an image whose longer side must not exceed `maxSide`; null when it already fits. */
export function reducedSize(
  width: number,
  height: number,
  maxSide = THUMBNAIL_MAX_SIDE,
): { width: number; height: number } | null {
  const longer = Math.max(width, height);
  if (!(longer > maxSide)) return null;
  const scale = maxSide / longer;
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

export async function reduceImage(image: Blob): Promise<Blob | null> {
  const bitmap = await createImageBitmap(image);
  try {
    const size = reducedSize(bitmap.width, bitmap.height);
    if (!size) return null;
    const canvas = document.createElement('canvas');
    canvas.width = size.width;
    canvas.height = size.height;
    const context = canvas.getContext('2d');
    if (!context) return null;
    context.drawImage(bitmap, 0, 0, size.width, size.height);
    return await new Promise<Blob | null>((resolve) =>
      canvas.toBlob(resolve, 'image/jpeg', THUMBNAIL_JPEG_QUALITY),
    );
  } finally {
    bitmap.close();
  }
}
