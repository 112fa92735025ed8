// Display rules shared by the chat screens: token counts, model names and what a model can see.
import type { ModelRecord } from './records';

/** 999 → "999", 12345 → "12.3k", 150000 → "150k"; anything negative, infinite or not a number → "0". */
export function formatTokenCount(value: unknown): string {
  if (typeof value !== 'number' || !Number.isFinite(value) || value < 0) return '0';
  if (value < 1000) return String(Math.round(value));
  const thousands = value / 1000;
  if (thousands < 100) return `${Number(thousands.toFixed(1))}k`;
  return `${Math.round(thousands)}k`;
}

export function modelDisplayName(model: Pick<ModelRecord, 'id' | 'name'>): string {
  return model.name?.trim() || model.id;
}

export type VisionCapability = 'yes' | 'no' | 'unknown';

/** A non-empty modality list decides; only without one does the older flag count. */
export function visionCapability(model: ModelRecord | null | undefined): VisionCapability {
  if (!model) return 'unknown';
  if (Array.isArray(model.input_modalities) && model.input_modalities.length > 0) {
    return model.input_modalities.includes('image') ? 'yes' : 'no';
  }
  if (model.supports_vision === true) return 'yes';
  if (model.supports_vision === false) return 'no';
  return 'unknown';
}
