// What other features use of skills: the record, the list query, the display text and the icons.
export type { Skill } from './skill';
export { skillsQuery, skillKeys, SKILLS_FRESH_MS } from './skills_query';
export { skillDisplayText, useSkillDisplayText, type SkillDisplayText } from './skill_display_text';
export { SkillIcon, skillIconName, SKILL_ICONS } from './skill_icon';
export { translateBuiltinStore } from './translate_builtin_setting';
