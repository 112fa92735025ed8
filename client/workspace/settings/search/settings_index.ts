// The sections of the settings dialog in their order, each with its fields: the index the section list and the
// search read. Keys are in the "settings" namespace.
import type { LucideIcon } from 'lucide-react';
import { Bell, Info, Languages, Palette, SlidersHorizontal, User, Zap } from 'lucide-react';

export type SectionId =
  'profile' | 'preferences' | 'shortcuts' | 'appearance' | 'notifications' | 'language' | 'about';

export interface IndexedField {
  id: string;
  labelKey: string;
  hintKey: string;
}

export interface IndexedSection {
  id: SectionId;
  icon: LucideIcon;
  fields: readonly IndexedField[];
}

function field(section: SectionId, id: string): IndexedField {
  return { id, labelKey: `${section}.${id}`, hintKey: `${section}.${id}Hint` };
}

export const SETTINGS_INDEX: readonly IndexedSection[] = [
  {
    id: 'profile',
    icon: User,
    fields: [field('profile', 'fullName'), field('profile', 'callName'), field('profile', 'workDescription')],
  },
  { id: 'preferences', icon: SlidersHorizontal, fields: [field('preferences', 'personalInstructions')] },
  {
    id: 'shortcuts',
    icon: Zap,
    fields: [
      { id: 'shortcutNew', labelKey: 'shortcuts.newLabel', hintKey: 'shortcuts.newHint' },
      { id: 'shortcutsList', labelKey: 'shortcuts.listLabel', hintKey: 'shortcuts.listHint' },
    ],
  },
  {
    id: 'appearance',
    icon: Palette,
    fields: [field('appearance', 'chatFont'), field('appearance', 'reduceMotion')],
  },
  { id: 'notifications', icon: Bell, fields: [field('notifications', 'notifyOnCompletion')] },
  {
    id: 'language',
    icon: Languages,
    fields: [
      field('language', 'uiLanguage'),
      field('language', 'responseLanguage'),
      field('language', 'translateBuiltinSkills'),
    ],
  },
  { id: 'about', icon: Info, fields: [] },
];

export const FIRST_SECTION: SectionId = 'profile';
