// Every request the chat makes to the workspace server. Identifiers are percent-encoded before they go into a
// path, so an id taken from the address bar ("..%2Fadmin") cannot point a request carrying the user's token at
// another resource; server-given download addresses are used as they are.
import { api, downloadBytes, uploadFiles } from '../../core/api/api_client';
import { streamEvents, type StreamEvent } from '../../core/stream/event_stream';
import type {
  ArtifactRecord,
  ChatAsset,
  CompactionResult,
  ContextRecord,
  ConversationDetail,
  ConversationSummary,
  DocumentRef,
  ListAnswer,
  ModelRecord,
  NewConversation,
  UploadedAttachment,
} from './records';

/** The word that asks the server to choose the skill; never stored on a conversation. */
export const AUTO_SKILL = 'auto';

const segment = (id: string) => encodeURIComponent(id);
const conversationPath = (id: string) => `/conversations/${segment(id)}`;

export interface ChatRequest {
  conversation_id: string;
  content?: string;
  regenerate?: true;
  edit_message_id?: string;
  model?: string;
  skill_id?: string;
  attachment_ids?: string[];
}

export interface StreamCallbacks {
  onEvent: (event: StreamEvent) => void;
  signal?: AbortSignal;
  onError?: (error: unknown) => void;
}

/** The body of a new conversation: each field only when given, and never the automatic skill. */
export function newConversationBody(fields: NewConversation): Record<string, string> {
  const body: Record<string, string> = {};
  if (fields.projectId) body.project_id = fields.projectId;
  if (fields.skillId && fields.skillId !== AUTO_SKILL) body.skill_id = fields.skillId;
  if (fields.model) body.model = fields.model;
  return body;
}

export const chatApi = {
  listConversations: () => api.get<ListAnswer<ConversationSummary>>('/conversations'),
  getConversation: (id: string) => api.get<ConversationDetail>(conversationPath(id)),
  createConversation: (fields: NewConversation) =>
    api.post<{ id: string }>('/conversations', newConversationBody(fields)),
  renameConversation: (id: string, title: string) => api.patch(conversationPath(id), { title }),
  deleteConversation: (id: string) => api.delete(conversationPath(id)),
  compactConversation: (id: string) => api.post<CompactionResult>(`${conversationPath(id)}/compact`),
  getContext: (id: string) => api.get<ContextRecord>(`${conversationPath(id)}/context`),
  listModels: () => api.get<ListAnswer<ModelRecord>>('/models'),
  uploadAttachment: (file: File) => uploadFiles<UploadedAttachment>('/attachments', file, 'file'),
  downloadFile: (id: string) => downloadBytes(`/files/${segment(id)}/download`),
  listAssets: (conversationId: string) =>
    api.get<ListAnswer<ChatAsset>>(`/chats/${segment(conversationId)}/assets`),
  downloadAsset: (downloadUrl: string) => downloadBytes(downloadUrl),
  downloadArchive: (conversationId: string) =>
    downloadBytes(`/chats/${segment(conversationId)}/assets/archive`),
  previewRaw: (ref: DocumentRef) => downloadBytes(`/preview/${segment(ref.source)}/${segment(ref.id)}/raw`),
  getArtifact: (id: string) => api.get<ArtifactRecord>(`/artifacts/${segment(id)}`),
  updateArtifact: (id: string, changes: Partial<Pick<ArtifactRecord, 'visibility' | 'expires_at'>>) =>
    api.patch<ArtifactRecord>(`/artifacts/${segment(id)}`, changes),
  rotateArtifactLink: (id: string) => api.post<ArtifactRecord>(`/artifacts/${segment(id)}/rotate-link`),
  stream: (body: ChatRequest, callbacks: StreamCallbacks) =>
    streamEvents('/chat', body, {
      onEvent: callbacks.onEvent,
      signal: callbacks.signal,
      onError: callbacks.onError ?? (() => undefined),
    }),
};
