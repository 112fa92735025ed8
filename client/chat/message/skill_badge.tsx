// "Auto · name" on an answer whose skill the server chose; a button that keeps that skill when pinning is
// offered.
import { Pin } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Badge } from '../../core/kit';

export function SkillBadge({ label, onPin }: { label: string; onPin?: () => void }) {
  const { t } = useTranslation('chat');
  const text = t('message.autoSkill', { name: label });
  if (!onPin) return <Badge tone="accent">{text}</Badge>;
  return (
    <button
      type="button"
      className="chat-skill-badge"
      title={t('message.pinSkill', { name: label })}
      onClick={onPin}
    >
      <Badge tone="accent">
        {text}
        <Pin size={11} aria-hidden className="chat-skill-badge__pin" />
      </Badge>
    </button>
  );
}
