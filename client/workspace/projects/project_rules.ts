// The rules of the project pages that are easy to get wrong, as plain functions: which badge a project wears, what
// a new project sends, the composer's starting choices, when the instructions may be saved, which conversations
// are this project's recents, and how a stored file's status dot looks.
import type { BadgeTone } from '../../core/kit';
import { formatByteSize } from '../../core/byte_size';
import type { ItemStatus, StoredItem } from '../folder_tree/tree_model';
import type { NewProject, Project } from './projects_api';

export function isShared(project: Pick<Project, 'is_shared' | 'department_id'>): boolean {
  return project.is_shared || project.department_id !== null;
}

export interface CreateFields {
  name: string;
  description: string;
  /** The chosen department; empty for a personal project. */
  departmentId: string;
}

/** The create request, or null when the name is blank and nothing may be sent. */
export function createBody(fields: CreateFields, admin: boolean): NewProject | null {
  const name = fields.name.trim();
  if (!name) return null;
  const body: NewProject = { name };
  const description = fields.description.trim();
  if (description) body.description = description;
  // Only an administrator is offered the choice; whatever else the state holds never reaches the server.
  if (admin && fields.departmentId) body.department_id = fields.departmentId;
  return body;
}

interface ListedSkill {
  id: string;
  is_default?: boolean;
}

/** The skill once the list is known: a choice already made stays, even when the list no longer has it. */
export function projectSkill(
  chosen: string | null,
  skills: readonly ListedSkill[] | undefined,
): string | null {
  if (chosen || !skills) return chosen;
  return skills.find((skill) => skill.is_default === true)?.id ?? null;
}

interface ListedModel {
  id: string;
  healthy: boolean | null;
}

/** The model once the list is known: the choice while listed, else the first healthy one, else the first. */
export function projectModel(
  chosen: string | null,
  models: readonly ListedModel[] | undefined,
): string | null {
  if (!models) return chosen;
  if (chosen && models.some((model) => model.id === chosen)) return chosen;
  return (models.find((model) => model.healthy === true) ?? models[0])?.id ?? null;
}

/** The instructions panel starts open exactly when there is something in it. */
export function instructionsOpenAtFirst(saved: string): boolean {
  return saved.length > 0;
}

/** Save and Cancel act only on a draft that differs from the saved text beyond surrounding blanks. */
export function instructionsChanged(draft: string, saved: string): boolean {
  return draft.trim() !== saved.trim();
}

interface ConversationLike {
  id: string;
  title: string;
  project_id: string | null;
  updated_at: string;
}

/** This project's conversations, the most recently updated first (the timestamps sort as text). */
export function projectRecents<T extends ConversationLike>(
  conversations: readonly T[],
  projectId: string,
): T[] {
  return conversations
    .filter((conversation) => conversation.project_id === projectId)
    .sort((a, b) => (a.updated_at < b.updated_at ? 1 : a.updated_at > b.updated_at ? -1 : 0));
}

export interface FileDot {
  tone: BadgeTone;
  pulse: boolean;
  label: string;
}

const DOT_LOOKS: Record<ItemStatus, { tone: BadgeTone; pulse: boolean }> = {
  queued: { tone: 'neutral', pulse: true },
  parsing: { tone: 'accent', pulse: true },
  embedding: { tone: 'accent', pulse: true },
  ready: { tone: 'success', pulse: false },
  error: { tone: 'danger', pulse: false },
  skipped: { tone: 'neutral', pulse: false },
};

/** The dot before a stored file's name; its label (tooltip and accessible name) carries the reason, if any. */
export function fileDot(file: StoredItem, statusLabel: (status: string) => string): FileDot {
  const look = DOT_LOOKS[file.status] ?? { tone: 'neutral', pulse: false };
  const reason = file.status === 'error' ? file.error : file.status === 'skipped' ? file.skip_reason : null;
  const label = `${statusLabel(file.status)} · ${formatByteSize(file.size_bytes)}`;
  return { ...look, label: reason ? `${label} — ${reason}` : label };
}
