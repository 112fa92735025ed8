// The names the skills are shown with (built-in ones translated), by id, for the automatic-skill label of the
// answers. The same map is handed out while the names stay the same, so the rows that read it are not drawn
// again on every render of the view.
import { useMemo } from 'react';
import { useSkillDisplayText, type Skill } from '../../workspace/skills/display';

export function useSkillNames(skills: readonly Skill[] | undefined): ReadonlyMap<string, string> {
  const display = useSkillDisplayText();
  const signature = JSON.stringify((skills ?? []).map((skill) => [skill.id, display(skill).name]));
  return useMemo(() => new Map(JSON.parse(signature) as [string, string][]), [signature]);
}
