import { describe, expect, it } from 'vitest';
import type { ModelRecord } from '../conversations/records';
import { visionNoticeKind } from './vision_notice';

const model = (fields: Partial<ModelRecord> = {}): ModelRecord => ({ id: 'm', healthy: true, ...fields });

describe('visionNoticeKind', () => {
  it.each<[string, ModelRecord | undefined, boolean, string]>([
    ['a seeing model', model({ input_modalities: ['text', 'image'] }), true, 'none'],
    ['a blind model', model({ input_modalities: ['text'] }), true, 'noVision'],
    [
      'a blind model, flag says otherwise',
      model({ input_modalities: ['text'], supports_vision: true }),
      true,
      'noVision',
    ],
    ['only the old flag, false', model({ supports_vision: false }), true, 'noVision'],
    ['nothing known', model(), true, 'unknown'],
    ['a blind model without pictures', model({ input_modalities: ['text'] }), false, 'none'],
    ['no model chosen', undefined, true, 'none'],
  ])('%s', (_case, chosen, hasImage, kind) => {
    expect(visionNoticeKind(chosen, hasImage)).toBe(kind);
  });
});
