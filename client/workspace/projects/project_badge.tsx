// "Shared" in the accent tone or "Personal" in the neutral one.
import { useTranslation } from 'react-i18next';
import { Badge } from '../../core/kit';
import { isShared } from './project_rules';
import type { Project } from './projects_api';

export function ProjectBadge({ project }: { project: Pick<Project, 'is_shared' | 'department_id'> }) {
  const { t } = useTranslation('projects');
  const shared = isShared(project);
  return <Badge tone={shared ? 'accent' : 'neutral'}>{t(shared ? 'badge.shared' : 'badge.personal')}</Badge>;
}
