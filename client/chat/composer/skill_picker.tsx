// The skill choice under the composer's text: "Auto" lets the server pick, or one skill of the list.
import { ChevronDown, Sparkles } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Dropdown, type DropdownItem } from '../../core/kit';
import { SkillIcon, useSkillDisplayText, type Skill } from '../../workspace/skills/display';
import { AUTO_SKILL } from '../conversations/chat_api';

const MENU_WIDTH = 300;

export interface SkillPickerProps {
  skills: readonly Skill[];
  skillId: string | null;
  onChange: (skillId: string) => void;
}

export function SkillPicker({ skills, skillId, onChange }: SkillPickerProps) {
  const { t } = useTranslation('chat');
  const displayText = useSkillDisplayText();
  const chosen = skillId === AUTO_SKILL ? undefined : skills.find((skill) => skill.id === skillId);

  const items: DropdownItem[] = [
    {
      id: AUTO_SKILL,
      icon: <Sparkles />,
      label: <span className="composer-menu__text">{t('composer.autoSkill')}</span>,
      hint: t('composer.autoSkillHint'),
      checked: !chosen,
      onSelect: () => onChange(AUTO_SKILL),
    },
    ...skills.map((skill, index) => ({
      id: skill.id,
      separator: index === 0,
      icon: <SkillIcon name={skill.icon} />,
      label: <span className="composer-menu__text">{displayText(skill).name}</span>,
      checked: chosen?.id === skill.id,
      onSelect: () => onChange(skill.id),
    })),
  ];

  return (
    <Dropdown
      title={t('composer.skill')}
      side="top"
      width={MENU_WIDTH}
      items={items}
      trigger={(props) => (
        <button
          {...props}
          type="button"
          className="composer-picker"
          data-muted={!chosen || undefined}
          aria-label={t('composer.pickSkill')}
          title={t('composer.pickSkill')}
        >
          {chosen ? <SkillIcon name={chosen.icon} size={14} /> : <Sparkles size={14} aria-hidden="true" />}
          <span className="composer-picker__text">
            {chosen ? displayText(chosen).name : t('composer.autoSkill')}
          </span>
          <ChevronDown size={12} aria-hidden="true" />
        </button>
      )}
    />
  );
}
