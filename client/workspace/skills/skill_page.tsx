// One skill: what it is for, the tools it may use, its long description, and a way to start a chat with it.
import { useQuery } from '@tanstack/react-query';
import { ArrowLeft, MessageSquarePlus, SearchX } from 'lucide-react';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate, useParams } from 'react-router';
import { MarkdownView } from '../../chat/markdown';
import { uiStore } from '../../core/stores/ui_store';
import { Badge, Button, EmptyState, Spinner } from '../../core/kit';
import { SkillIcon, skillsQuery, useSkillDisplayText, type Skill } from './display';
import { skillToolLabel } from './skill_tool_label';
import './skills.css';
import { PageHeader } from '../../core/kit/library_page/page_header';

function Header({
  icon,
  title,
  description,
  actions,
}: {
  icon?: ReactNode;
  title: string;
  description?: string;
  actions: ReactNode;
}) {
  return (
    <PageHeader
      leading={icon && <span className="skill-page__icon">{icon}</span>}
      title={title}
      description={description}
      actions={actions}
    />
  );
}

function SkillDetail({ skill, back }: { skill: Skill; back: ReactNode }) {
  const { t } = useTranslation('skills');
  const navigate = useNavigate();
  const text = useSkillDisplayText()(skill);
  const start = () => {
    uiStore.getState().setLastSkillId(skill.id);
    void navigate('/chat');
  };
  return (
    <>
      <Header
        icon={<SkillIcon name={skill.icon} size={22} />}
        title={text.name}
        description={text.description}
        actions={
          <>
            {back}
            <Button
              variant="primary"
              leadingIcon={<MessageSquarePlus size={16} aria-hidden />}
              onClick={start}
            >
              {t('detail.start')}
            </Button>
          </>
        }
      />
      <section className="skill-section" aria-labelledby="skill-tools">
        <h2 id="skill-tools">{t('detail.tools')}</h2>
        {skill.tool_names.length ? (
          <div className="skill-tools">
            {skill.tool_names.map((name) => (
              <Badge key={name}>{skillToolLabel(name, t)}</Badge>
            ))}
          </div>
        ) : (
          <p className="skill-section__empty">{t('detail.noTools')}</p>
        )}
      </section>
      <section className="skill-section" aria-labelledby="skill-about">
        <h2 id="skill-about">{t('detail.about')}</h2>
        {text.about.trim() ? (
          <MarkdownView text={text.about} />
        ) : (
          <p className="skill-section__empty">{t('detail.noAbout')}</p>
        )}
      </section>
    </>
  );
}

export function SkillPage() {
  const { t } = useTranslation('skills');
  const navigate = useNavigate();
  const { id } = useParams();
  const skills = useQuery(skillsQuery());
  const skill = skills.data?.find((candidate) => candidate.id === id);
  const back = (
    <Button
      variant="ghost"
      leadingIcon={<ArrowLeft size={16} aria-hidden />}
      onClick={() => void navigate('/skills')}
    >
      {t('detail.back')}
    </Button>
  );
  return (
    <section className="page-screen">
      {skill ? (
        <SkillDetail skill={skill} back={back} />
      ) : (
        <>
          <Header title={t('detail.fallbackTitle')} actions={back} />
          {skills.isPending ? (
            <div className="skill-page__loading">
              <Spinner />
            </div>
          ) : (
            <EmptyState
              icon={<SearchX strokeWidth={1.5} />}
              title={t('detail.notFoundTitle')}
              description={t('detail.notFoundDescription')}
            />
          )}
        </>
      )}
    </section>
  );
}

export default SkillPage;
