// The project composer's skill and model: they start from the user's last choices, follow the lists as they
// arrive, and whatever the user picks is remembered for the chat as well.
import { useState } from 'react';
import { useStore } from 'zustand';
import { uiStore } from '../../core/stores/ui_store';
import type { ModelRecord } from '../../chat/conversations';
import type { Skill } from '../skills/display';
import { projectModel, projectSkill } from './project_rules';

export function useProjectChoices(
  skills: readonly Skill[] | undefined,
  models: readonly ModelRecord[] | undefined,
) {
  const lastSkillId = useStore(uiStore, (state) => state.lastSkillId);
  const lastModel = useStore(uiStore, (state) => state.lastModel);
  const [skillId, setSkillId] = useState<string | null>(() => lastSkillId);
  const [model, setModel] = useState<string | null>(() => lastModel);

  // Adjusted while rendering when a list arrives, so no frame shows a choice the list has overruled.
  const [seenSkills, setSeenSkills] = useState(skills);
  if (skills !== seenSkills) {
    setSeenSkills(skills);
    setSkillId(projectSkill(skillId, skills));
  }
  const [seenModels, setSeenModels] = useState(models);
  if (models !== seenModels) {
    setSeenModels(models);
    setModel(projectModel(model, models));
  }

  return {
    skillId,
    model,
    chooseSkill: (id: string) => {
      setSkillId(id);
      uiStore.getState().setLastSkillId(id);
    },
    chooseModel: (id: string) => {
      setModel(id);
      uiStore.getState().setLastModel(id);
    },
  };
}
