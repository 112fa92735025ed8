// The skill and model the chat view will use: they start from the user's last choices, follow the lists as
// they arrive, take a conversation's own skill and model when it has them (without remembering those), and
// remember what the user picks.
import { useCallback, useState } from 'react';
import { useStore } from 'zustand';
import { uiStore } from '../../core/stores/ui_store';
import { AUTO_SKILL } from '../conversations/chat_api';
import type { ChatSkill, ModelRecord } from '../conversations/records';
import { reconcileModel, reconcileSkill } from './choices';

export interface ChatChoices {
  skillId: string | null;
  model: string | null;
  /** A choice the user made: applied and remembered. */
  chooseSkill: (skillId: string) => void;
  chooseModel: (model: string) => void;
  /** A conversation's own choice: applied only. */
  applyConversation: (skillId: string | null, model: string | null) => void;
}

export function useChatChoices(
  skills: readonly ChatSkill[] | undefined,
  models: readonly ModelRecord[] | undefined,
): ChatChoices {
  const lastSkillId = useStore(uiStore, (state) => state.lastSkillId);
  const lastModel = useStore(uiStore, (state) => state.lastModel);
  const [skillId, setSkillId] = useState<string | null>(() => lastSkillId ?? AUTO_SKILL);
  const [model, setModel] = useState<string | null>(() => lastModel);

  // Adjusted while rendering when a list arrives, so no frame shows a choice the list has overruled.
  const [seenSkills, setSeenSkills] = useState(skills);
  if (skills !== seenSkills) {
    setSeenSkills(skills);
    setSkillId(reconcileSkill(skillId, skills));
  }
  const [seenModels, setSeenModels] = useState(models);
  if (models !== seenModels) {
    setSeenModels(models);
    setModel(reconcileModel(model, models));
  }

  // Stable, so the thread's rows, which receive it for pinning a skill, are not drawn again for it.
  const chooseSkill = useCallback((id: string) => {
    setSkillId(id);
    uiStore.getState().setLastSkillId(id);
  }, []);

  return {
    skillId,
    model,
    chooseSkill,
    chooseModel: (id) => {
      setModel(id);
      uiStore.getState().setLastModel(id);
    },
    applyConversation: (ownSkill, ownModel) => {
      if (ownSkill) setSkillId(ownSkill);
      if (ownModel) setModel(ownModel);
    },
  };
}
