// The skill library: every skill the user may use, as cards in the server's order.
import { useQuery } from '@tanstack/react-query';
import { Sparkles } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { EmptyState } from '../../core/kit';
import { Card } from '../../core/kit/card/card';
import { SkillIcon, skillsQuery, useSkillDisplayText, type Skill } from './display';
import './skills.css';
import { CardGrid } from '../../core/kit/library_page/card_grid';
import { PageHeader } from '../../core/kit/library_page/page_header';

function SkillCard({ skill }: { skill: Skill }) {
  const { t } = useTranslation('skills');
  const navigate = useNavigate();
  const text = useSkillDisplayText()(skill);
  return (
    <Card
      interactive
      className="card-grid__card skill-card"
      aria-label={t('card.open', { name: text.name })}
      onClick={() => void navigate(`/skills/${encodeURIComponent(skill.id)}`)}
    >
      <span className="skill-card__icon">
        <SkillIcon name={skill.icon} size={18} />
      </span>
      <span className="skill-card__name">{text.name}</span>
      {skill.slug && <span className="skill-card__slug">{skill.slug}</span>}
      <span className={text.description ? 'skill-card__description' : 'skill-card__description is-empty'}>
        {text.description || t('card.noDescription')}
      </span>
    </Card>
  );
}

export function SkillsPage() {
  const { t } = useTranslation('skills');
  const skills = useQuery(skillsQuery());
  return (
    <section className="page-screen">
      <PageHeader title={t('title')} description={t('description')} />
      {skills.isPending ? (
        <CardGrid loading className="skills-grid" />
      ) : skills.data?.length ? (
        <CardGrid className="skills-grid">
          {skills.data.map((skill) => (
            <SkillCard key={skill.id} skill={skill} />
          ))}
        </CardGrid>
      ) : (
        <EmptyState
          icon={<Sparkles strokeWidth={1.5} />}
          title={t('empty.title')}
          description={t('empty.description')}
        />
      )}
    </section>
  );
}

export default SkillsPage;
