// The client's one pair of image caches, filled from the preview request of the chat API.
import { chatApi } from '../conversations/chat_api';
import { createImageCaches } from './image_caches';
import { reduceImage } from './image_reduction';

export const imageCaches = createImageCaches({
  fetchRaw: async (reference) => new Blob([await chatApi.previewRaw(reference)]),
  reduce: reduceImage,
  toUrl: (image) => URL.createObjectURL(image),
});
