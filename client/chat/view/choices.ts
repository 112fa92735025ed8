// The skill and model the next turn uses, kept in step with the lists the server answers. A choice the user
// made stays while the list still offers it; without one, the installation's default model is preferred. The
// skill choice is never dropped, since a conversation's own skill may be one the list does not show.
import { AUTO_SKILL } from '../conversations/chat_api';
import type { ChatSkill, ModelRecord } from '../conversations/records';

export function reconcileSkill(
  chosen: string | null,
  skills: readonly ChatSkill[] | undefined,
): string | null {
  if (!skills || skills.length === 0 || chosen) return chosen;
  return AUTO_SKILL;
}

export function reconcileModel(
  chosen: string | null,
  models: readonly ModelRecord[] | undefined,
): string | null {
  if (!models || models.length === 0) return chosen;
  if (chosen && models.some((model) => model.id === chosen)) return chosen;
  // A fresh start goes to the installation's default model, unless it is known to be offline.
  const preferred = models.find((model) => model.is_default === true && model.healthy !== false);
  return (preferred ?? models.find((model) => model.healthy === true) ?? models[0])?.id ?? null;
}
