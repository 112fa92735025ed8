// A new conversation before its first message: the greeting, the composer, and a few skills to start from.
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useSkillDisplayText, type Skill } from '../../workspace/skills/display';

const SUGGESTION_COUNT = 4;

export interface EmptyChatProps {
  skills: readonly Skill[];
  /** With the description as shown, which becomes the draft. */
  onPickSkill: (skillId: string, description: string) => void;
  logo: ReactNode;
  composer: ReactNode;
}

export function EmptyChat({ skills, onPickSkill, logo, composer }: EmptyChatProps) {
  const { t } = useTranslation('chat');
  const display = useSkillDisplayText();
  const suggestions = skills.slice(0, SUGGESTION_COUNT).map((skill) => ({ id: skill.id, ...display(skill) }));
  return (
    <div className="chat-empty">
      <div className="chat-empty__column">
        <div className="chat-empty__logo">{logo}</div>
        <h2 className="chat-empty__heading text-display">{t('empty.heading')}</h2>
        {composer}
        {suggestions.length > 0 && (
          <ul className="chat-empty__suggestions" aria-label={t('empty.suggestions')}>
            {suggestions.map((skill) => (
              <li key={skill.id}>
                <button
                  type="button"
                  className="chat-empty__suggestion"
                  onClick={() => onPickSkill(skill.id, skill.description)}
                >
                  <span className="chat-empty__suggestion-name text-ui">{skill.name}</span>
                  <span className="chat-empty__suggestion-description text-meta">{skill.description}</span>
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
    </div>
  );
}
