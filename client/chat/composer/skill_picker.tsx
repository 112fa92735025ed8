// The skill choice under the composer's text: "Auto" lets the server pick, or one skill of the list.
import { Sparkles } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import type { DropdownItem } from '../../core/kit';
import { SkillIcon, useSkillDisplayText, type Skill } from '../../workspace/skills/display';
import { AUTO_SKILL } from '../conversations/chat_api';
import { ComposerPicker } from './composer_picker';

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
    <ComposerPicker
      title={t('composer.skill')}
      label={t('composer.pickSkill')}
      items={items}
      icon={chosen ? <SkillIcon name={chosen.icon} size={14} /> : <Sparkles size={14} aria-hidden="true" />}
      shown={chosen ? displayText(chosen).name : t('composer.autoSkill')}
      muted={!chosen}
    />
  );
}
