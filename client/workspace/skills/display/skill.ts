// A skill as the skills list answers it: the fields the client reads.

export interface Skill {
  id: string;
  name: string;
  description: string;
  about?: string;
  icon?: string;
  slug?: string;
  tool_names: string[];
  /** "builtin" for a skill that ships with the workspace. */
  source: string;
  /** The skill's key in the built-in skill translations. */
  builtin_key?: string;
  is_default: boolean;
}
