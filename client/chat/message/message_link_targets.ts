// What links inside an answer may point to, in the order they are matched: each tool call's artifact and
// generated files, the message's attachments, then the documents its sources came from.
import type { LinkTarget } from '../markdown';

export interface ToolCallLike {
  name: string;
  result?: unknown;
}

export interface MessageLike {
  tool_calls: readonly ToolCallLike[];
  attachments: readonly { id: string; filename: string }[];
  sources: readonly { document_id?: string | null; filename: string }[];
}

export interface ResultFile {
  id: string;
  filename: string;
  size?: number;
}

export interface ArtifactView {
  artifact_id: string;
  title: string;
  kind: string;
  download_url: string;
  view: { source: string; id: string };
}

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/** The files a tool result lists; entries without a string id and file name are left out. */
export function filesOfResult(result: unknown): ResultFile[] {
  if (!isObject(result) || !Array.isArray(result.files)) return [];
  return result.files.flatMap((entry: unknown) => {
    if (!isObject(entry) || typeof entry.id !== 'string' || typeof entry.filename !== 'string') return [];
    const file: ResultFile = { id: entry.id, filename: entry.filename };
    if (typeof entry.size === 'number' && Number.isFinite(entry.size)) file.size = entry.size;
    return [file];
  });
}

/** The artifact an "artifact_create" result describes, or null when it lacks what the card needs. */
export function artifactOfResult(result: unknown): ArtifactView | null {
  if (!isObject(result) || !isObject(result.view)) return null;
  const { artifact_id, title, kind, download_url, view } = result;
  if (typeof artifact_id !== 'string' || typeof title !== 'string' || typeof kind !== 'string') return null;
  if (typeof download_url !== 'string' || typeof view.id !== 'string') return null;
  const source = typeof view.source === 'string' ? view.source : 'artifacts';
  return { artifact_id, title, kind, download_url, view: { source, id: view.id } };
}

export function messageLinkTargets(message: MessageLike): LinkTarget[] {
  const targets: LinkTarget[] = [];
  for (const call of message.tool_calls) {
    const artifact = call.name === 'artifact_create' ? artifactOfResult(call.result) : null;
    if (artifact) targets.push({ ...artifact.view, title: artifact.title, name: artifact.title });
    for (const file of filesOfResult(call.result))
      targets.push({ source: 'files', id: file.id, title: file.filename, name: file.filename });
  }
  for (const attachment of message.attachments)
    targets.push({ source: 'attachments', id: attachment.id, name: attachment.filename });
  const fromProject = message.tool_calls.some((call) => call.name === 'project_search');
  for (const source of message.sources) {
    if (!source.document_id) continue;
    targets.push({
      source: fromProject ? 'project-files' : 'documents',
      id: source.document_id,
      title: source.filename,
      name: source.filename,
    });
  }
  return targets;
}
