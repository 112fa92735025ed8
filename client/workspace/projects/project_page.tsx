// One project: its header with the delete action, the composer and the recent conversations in the main column,
// the instructions and the stored files beside them. The project is read again while any file is in progress.
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { FolderX, Trash, Undo2 } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate, useParams } from 'react-router';
import { errorText } from '../../core/api/errors';
import { Button, EmptyState, Spinner } from '../../core/kit';
import { Dialog } from '../../core/kit/dialog/dialog';
import { PageHeader } from '../../core/kit/library_page/page_header';
import { toast } from '../../core/toast/toast';
import { chatKeys } from '../../chat/conversations';
import { InstructionsPanel } from './instructions_panel';
import { ProjectBadge } from './project_badge';
import { ProjectComposer } from './project_composer';
import { ProjectFiles } from './project_files';
import { ProjectRecents } from './project_recents';
import { projectKeys, projectQuery, projectsApi, type Project } from './projects_api';
import './projects.css';

function DeleteProjectDialog({
  project,
  open,
  onClose,
}: {
  project: Project;
  open: boolean;
  onClose: () => void;
}) {
  const { t } = useTranslation('projects');
  const navigate = useNavigate();
  const client = useQueryClient();
  const confirm = async () => {
    onClose();
    try {
      await projectsApi.remove(project.id);
    } catch (error) {
      toast.error(errorText(error));
      return;
    }
    client.removeQueries({ queryKey: projectKeys.project(project.id) });
    void client.invalidateQueries({ queryKey: projectKeys.list });
    // Its conversations stay, no longer filed under it.
    void client.invalidateQueries({ queryKey: chatKeys.conversations() });
    toast.success(t('deleted'));
    void navigate('/projects');
  };
  return (
    <Dialog
      open={open}
      onClose={onClose}
      size="sm"
      title={t('deleteProject')}
      description={t('deleteDescription', { name: project.name })}
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            {t('cancel')}
          </Button>
          <Button variant="danger" onClick={() => void confirm()}>
            {t('delete')}
          </Button>
        </>
      }
    />
  );
}

export function ProjectPage() {
  const { t } = useTranslation('projects');
  const navigate = useNavigate();
  const id = useParams().id ?? '';
  const project = useQuery(projectQuery(id));
  const [deleting, setDeleting] = useState(false);

  if (project.isPending)
    return (
      <section className="page-screen project-screen--loading" aria-busy="true">
        <Spinner size="lg" />
      </section>
    );
  if (project.isError || !project.data)
    return (
      <section className="page-screen">
        <PageHeader />
        <EmptyState
          icon={<FolderX strokeWidth={1.5} />}
          title={t('notFound.title')}
          description={t('notFound.description')}
          action={
            <Button leadingIcon={<Undo2 />} onClick={() => void navigate('/projects')}>
              {t('notFound.back')}
            </Button>
          }
        />
      </section>
    );

  const record = project.data;
  return (
    <section className="page-screen project-screen">
      <PageHeader
        title={
          <>
            <span className="project-title__name">{record.name}</span>
            <ProjectBadge project={record} />
          </>
        }
        description={record.description}
        actions={
          <>
            <Button variant="ghost" leadingIcon={<Undo2 />} onClick={() => void navigate('/projects')}>
              {t('allProjects')}
            </Button>
            <Button variant="ghost" leadingIcon={<Trash />} onClick={() => setDeleting(true)}>
              {t('deleteProject')}
            </Button>
          </>
        }
      />
      <div className="project-columns">
        <div className="project-main">
          <ProjectComposer key={`composer-${id}`} projectId={id} />
          <ProjectRecents projectId={id} />
        </div>
        <aside className="project-side">
          <InstructionsPanel key={`instructions-${id}`} projectId={id} saved={record.instructions ?? ''} />
          <ProjectFiles key={`files-${id}`} projectId={id} />
        </aside>
      </div>
      <DeleteProjectDialog project={record} open={deleting} onClose={() => setDeleting(false)} />
    </section>
  );
}
