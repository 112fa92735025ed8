// The artifact an "artifact_create" call reports, read defensively: the result is the model's tool output, so
// anything may be missing or of the wrong type. Without what Open and Download need there is no artifact.
import type { ArtifactRecord } from '../conversations/records';

export type Visibility = ArtifactRecord['visibility'];

export interface Artifact {
  artifact_id: string;
  title: string;
  kind: string;
  version: number;
  view: { source: string; id: string };
  download_url: string;
  share_path: string;
  share_url: string | null;
  visibility: Visibility;
}

/** What a card knows of its link; replaced by the server's values whenever the record is read or changed. */
export interface ShareState {
  visibility: Visibility;
  expiresAt: string | null;
  sharePath: string;
  shareUrl: string | null;
}

/** In the order the share panel offers them. */
export const VISIBILITIES: readonly Visibility[] = ['private', 'internal', 'link'];

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

const isVisibility = (value: unknown): value is Visibility =>
  typeof value === 'string' && (VISIBILITIES as readonly string[]).includes(value);

export function parseArtifact(result: unknown): Artifact | null {
  if (!isObject(result) || !isObject(result.view)) return null;
  const { artifact_id, title, kind, download_url, view } = result;
  if (typeof artifact_id !== 'string' || typeof title !== 'string' || typeof kind !== 'string') return null;
  if (typeof download_url !== 'string' || typeof view.id !== 'string') return null;
  return {
    artifact_id,
    title,
    kind,
    version: typeof result.version === 'number' && Number.isFinite(result.version) ? result.version : 1,
    view: { source: typeof view.source === 'string' ? view.source : 'artifacts', id: view.id },
    download_url,
    share_path: typeof result.share_path === 'string' ? result.share_path : '',
    share_url: typeof result.share_url === 'string' ? result.share_url : null,
    visibility: isVisibility(result.visibility) ? result.visibility : 'private',
  };
}

export function initialShareState(artifact: Artifact): ShareState {
  return {
    visibility: artifact.visibility,
    expiresAt: null,
    sharePath: artifact.share_path,
    shareUrl: artifact.share_url,
  };
}

/** The server's record as share state; fields it leaves out fall back like the tool result's. */
export function shareStateOf(record: ArtifactRecord): ShareState {
  return {
    visibility: isVisibility(record.visibility) ? record.visibility : 'private',
    expiresAt: typeof record.expires_at === 'string' ? record.expires_at : null,
    sharePath: typeof record.share_path === 'string' ? record.share_path : '',
    shareUrl: typeof record.share_url === 'string' ? record.share_url : null,
  };
}
