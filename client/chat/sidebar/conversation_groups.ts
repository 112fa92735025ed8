// How the sidebar arranges the conversation list: conversations of a known project under that project, every
// other one under the date group of its last change, counted from local midnight of today.
import type { ConversationSummary } from '../conversations/records';
import type { ProjectName } from '../conversations/query_options';

export const DATE_GROUPS = ['today', 'yesterday', 'previous7Days', 'older'] as const;
export type DateGroup = (typeof DATE_GROUPS)[number];

const DAY_MS = 24 * 60 * 60 * 1000;

export interface ProjectSection {
  project: ProjectName;
  conversations: ConversationSummary[];
}

export interface DateSection {
  group: DateGroup;
  conversations: ConversationSummary[];
}

export interface ConversationSections {
  projects: ProjectSection[];
  dates: DateSection[];
}

/** The date group of an instant; text that is not a date falls to the oldest group. */
export function dateGroupOf(updatedAt: string, now: Date): DateGroup {
  const time = Date.parse(updatedAt);
  if (Number.isNaN(time)) return 'older';
  const midnight = new Date(now.getFullYear(), now.getMonth(), now.getDate()).getTime();
  if (time >= midnight) return 'today';
  if (time >= midnight - DAY_MS) return 'yesterday';
  if (time >= midnight - 7 * DAY_MS) return 'previous7Days';
  return 'older';
}

// The server's timestamps share one fixed format, so comparing them as text orders them by time.
const newestFirst = (a: ConversationSummary, b: ConversationSummary) =>
  a.updated_at < b.updated_at ? 1 : a.updated_at > b.updated_at ? -1 : 0;

export function groupConversations(
  conversations: readonly ConversationSummary[],
  projects: readonly ProjectName[],
  now: Date,
): ConversationSections {
  const byProject = new Map<string, ConversationSummary[]>(projects.map((project) => [project.id, []]));
  const byDate = new Map<DateGroup, ConversationSummary[]>(DATE_GROUPS.map((group) => [group, []]));
  for (const conversation of [...conversations].sort(newestFirst)) {
    const projectList = conversation.project_id ? byProject.get(conversation.project_id) : undefined;
    if (projectList) projectList.push(conversation);
    else byDate.get(dateGroupOf(conversation.updated_at, now))?.push(conversation);
  }
  return {
    projects: [...projects]
      .sort((a, b) => a.name.localeCompare(b.name))
      .map((project) => ({ project, conversations: byProject.get(project.id) ?? [] })),
    dates: DATE_GROUPS.map((group) => ({ group, conversations: byDate.get(group) ?? [] })).filter(
      (section) => section.conversations.length > 0,
    ),
  };
}
