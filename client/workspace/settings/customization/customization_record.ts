// The user's customization record as the server keeps it, its defaults, and the font stacks the chat fonts
// stand for.
import type { Language } from '../../../core/i18n/catalogues';

export const CUSTOMIZATION_PATH = '/me/customization';

export type ResponseLanguage = 'auto' | Language;
export type ChatFont = 'inter' | 'system' | 'serif';
export type WorkArea = '' | 'engineering' | 'analysis' | 'legal' | 'compliance' | 'operations' | 'other';

export interface Preferences {
  /** Kept as the server sent it; only the three interface languages are ever applied. */
  ui_language: string;
  response_language: ResponseLanguage;
  chat_font: ChatFont;
  reduce_motion: boolean;
  personal_instructions: string;
  notify_on_completion: boolean;
}

export interface Profile {
  full_name: string;
  call_name: string;
  work_description: WorkArea;
}

export interface CustomizationRecord {
  preferences: Preferences;
  profile: Profile;
}

export const DEFAULT_PREFERENCES: Preferences = {
  ui_language: 'en',
  response_language: 'auto',
  chat_font: 'inter',
  reduce_motion: false,
  personal_instructions: '',
  notify_on_completion: false,
};

export const DEFAULT_PROFILE: Profile = { full_name: '', call_name: '', work_description: '' };

// The bundled faces are registered under their variable names, so each stack names the bundled face first (the
// Armenian face too, which Inter lacks) and then the family as installed on the system.
export const CHAT_FONTS: readonly { id: ChatFont; label: string; stack: string }[] = [
  {
    id: 'inter',
    label: 'Inter',
    stack:
      '"Inter Variable", "Inter", "Noto Sans Armenian Variable", system-ui, -apple-system, "Segoe UI", sans-serif',
  },
  { id: 'system', label: 'System', stack: 'system-ui, -apple-system, "Segoe UI", Roboto, sans-serif' },
  {
    id: 'serif',
    label: 'Source Serif',
    stack: '"Source Serif 4 Variable", "Source Serif 4", Georgia, "Times New Roman", serif',
  },
];

/** The stack a font id stands for; an id this client does not know gets the first (Inter). */
export function fontStack(font: unknown): string {
  return (CHAT_FONTS.find(({ id }) => id === font) ?? CHAT_FONTS[0]!).stack;
}

function group(value: unknown): object {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? value : {};
}

/** The server's answer laid over the defaults, group by group; a group that is not an object adds nothing. */
export function recordOver(answer: unknown): CustomizationRecord {
  const { preferences, profile } = group(answer) as { preferences?: unknown; profile?: unknown };
  return {
    preferences: { ...DEFAULT_PREFERENCES, ...group(preferences) },
    profile: { ...DEFAULT_PROFILE, ...group(profile) },
  };
}
