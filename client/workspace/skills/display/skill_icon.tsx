// The pictogram of a skill, by the icon name the server stores ("FileText"); loose spellings such as
// "file-text" or "shield_check" find the same icon, and anything unknown shows sparkles.
import {
  BookOpen,
  Braces,
  Calculator,
  FileText,
  Gavel,
  Landmark,
  Languages,
  PenLine,
  Scale,
  Search,
  ShieldCheck,
  Sparkles,
  type LucideIcon,
} from 'lucide-react';

export const SKILL_ICONS: Record<string, LucideIcon> = {
  Sparkles,
  FileText,
  BookOpen,
  ShieldCheck,
  Scale,
  Gavel,
  Landmark,
  Calculator,
  Search,
  PenLine,
  Languages,
  Braces,
};

export const DEFAULT_SKILL_ICON = 'Sparkles';

const loose = (name: string) => name.toLowerCase().replace(/[-_\s]/g, '');

/** The icon table's name for a stored icon name. */
export function skillIconName(name: string | null | undefined): string {
  if (!name) return DEFAULT_SKILL_ICON;
  if (Object.hasOwn(SKILL_ICONS, name)) return name;
  const wanted = loose(name);
  return Object.keys(SKILL_ICONS).find((known) => loose(known) === wanted) ?? DEFAULT_SKILL_ICON;
}

export function SkillIcon({ name, size = 18 }: { name?: string | null; size?: number }) {
  const Icon = SKILL_ICONS[skillIconName(name)] ?? Sparkles;
  return <Icon size={size} aria-hidden />;
}
