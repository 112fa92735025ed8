// The projects the user may see, as cards in the server's order, and the way to create one.
import { useQuery } from '@tanstack/react-query';
import { FolderClosed, FolderKanban, Plus } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { Button, EmptyState } from '../../core/kit';
import { Card } from '../../core/kit/card/card';
import { CardGrid } from '../../core/kit/library_page/card_grid';
import { PageHeader } from '../../core/kit/library_page/page_header';
import { CreateProjectDialog } from './create_project_dialog';
import { ProjectBadge } from './project_badge';
import { projectsQuery, type Project } from './projects_api';
import './projects.css';

function ProjectCard({ project }: { project: Project }) {
  const { t } = useTranslation('projects');
  const navigate = useNavigate();
  return (
    <Card
      interactive
      className="card-grid__card project-card"
      aria-label={t('openProject', { name: project.name })}
      onClick={() => void navigate(`/projects/${encodeURIComponent(project.id)}`)}
    >
      <span className="project-card__top">
        <FolderClosed className="project-card__icon" aria-hidden="true" />
        <span className="project-card__name">{project.name}</span>
        <ProjectBadge project={project} />
      </span>
      <span className="project-card__description">{project.description}</span>
      <span className="project-card__count">{t('fileCount', { count: project.file_count })}</span>
    </Card>
  );
}

export function ProjectsPage() {
  const { t } = useTranslation('projects');
  const projects = useQuery(projectsQuery());
  const [creating, setCreating] = useState(false);
  const newProject = (
    <Button variant="primary" leadingIcon={<Plus />} onClick={() => setCreating(true)}>
      {t('newProject')}
    </Button>
  );
  return (
    <section className="page-screen">
      <PageHeader title={t('title')} description={t('description')} actions={newProject} />
      {projects.isPending ? (
        <CardGrid loading />
      ) : projects.isError ? (
        <p className="projects-unavailable">{t('unavailable')}</p>
      ) : projects.data.items.length ? (
        <CardGrid>
          {projects.data.items.map((project) => (
            <ProjectCard key={project.id} project={project} />
          ))}
        </CardGrid>
      ) : (
        <EmptyState
          icon={<FolderKanban strokeWidth={1.5} />}
          title={t('empty.title')}
          description={t('empty.description')}
          action={newProject}
        />
      )}
      <CreateProjectDialog open={creating} onClose={() => setCreating(false)} />
    </section>
  );
}
