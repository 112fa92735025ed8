// Whether a file is shown as a picture: by its media type, or by its name when the type is missing or generic.
const IMAGE_NAME = /\.(png|jpe?g|gif|webp|bmp|avif|svg)$/i;

export function isImageName(name: string): boolean {
  return IMAGE_NAME.test(name.trim());
}

export function isImageFile(file: { type?: string | null; name: string }): boolean {
  return (file.type ?? '').startsWith('image/') || isImageName(file.name);
}
