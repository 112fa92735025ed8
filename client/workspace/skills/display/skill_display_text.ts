// The name, description and about text a skill is shown with. Built-in skills carry a key into the
// "skills-builtin" catalogue, which holds Russian and Armenian texts for them; the server's own texts are
// English. A translation is used only when its name exists, so a skill is never shown half translated.
import { useStore } from 'zustand';
import { useTranslation } from 'react-i18next';
import type { Skill } from './skill';
import { translateBuiltinStore } from './translate_builtin_setting';

export interface SkillDisplayText {
  name: string;
  description: string;
  about: string;
}

const TRANSLATED_LANGUAGES = ['ru', 'hy'] as const;

/** Looks a key up in one language's "skills-builtin" catalogue, without falling back to another language. */
export type BuiltinLookup = (language: string, key: string) => string | undefined;

export function skillDisplayText(
  skill: Pick<Skill, 'name' | 'description' | 'about' | 'source' | 'builtin_key'>,
  language: string,
  translate: boolean,
  lookup: BuiltinLookup,
): SkillDisplayText {
  const own = { name: skill.name, description: skill.description, about: skill.about ?? '' };
  const catalogue = TRANSLATED_LANGUAGES.find((code) => language.startsWith(code));
  const key = skill.builtin_key;
  if (!translate || !catalogue || skill.source !== 'builtin' || !key) return own;
  const name = lookup(catalogue, `${key}.name`);
  if (!name) return own;
  return {
    name,
    description: lookup(catalogue, `${key}.description`) || own.description,
    about: lookup(catalogue, `${key}.about`) || own.about,
  };
}

/** Follows the interface language and the translate setting as they change. */
export function useSkillDisplayText(): (skill: Skill) => SkillDisplayText {
  const { i18n } = useTranslation();
  const translate = useStore(translateBuiltinStore, (state) => state.translate);
  const lookup: BuiltinLookup = (language, key) => {
    const text: unknown = i18n.getResource(language, 'skills-builtin', key);
    return typeof text === 'string' ? text : undefined;
  };
  return (skill) => skillDisplayText(skill, i18n.language, translate, lookup);
}
