// The records the chat exchanges with the workspace server. Fields the client only keeps while a turn runs
// (`client_key`, `pending`, `error`) live on the message record too, so server and local messages share a shape.

export interface ConversationSummary {
  id: string;
  title: string;
  updated_at: string;
  project_id: string | null;
}

export interface ConversationDetail extends ConversationSummary {
  skill_id: string | null;
  model: string | null;
  messages: ChatMessage[];
  summary: { text: string } | null;
}

export type MessageRole = 'user' | 'assistant' | 'tool';

export interface AttachmentRef {
  id: string;
  filename: string;
}

export interface ToolCall {
  id: string;
  name: string;
  arguments: Record<string, unknown>;
  result: unknown;
  result_summary?: string;
  status: 'running' | 'done' | 'error';
  duration_ms: number | null;
  mode?: string;
}

export interface SourceItem {
  document_id?: string;
  filename: string;
  path?: string;
  page: number | null;
  score: number;
}

export interface Usage {
  prompt_tokens: number;
  completion_tokens: number;
  tokens_per_s: number | null;
  ttft_ms: number | null;
  endpoint_name?: string;
}

export interface ChatMessage {
  id: string;
  client_key?: string;
  role: MessageRole;
  content: string;
  attachments: AttachmentRef[];
  tool_calls: ToolCall[];
  sources: SourceItem[];
  created_at: string;
  usage: Usage | null;
  model?: string;
  endpoint_name?: string;
  skill_id?: string;
  skill_name?: string;
  reasoning?: string;
  reasoning_ms?: number;
  folded?: boolean;
  pending?: boolean;
  error?: string;
}

export interface ContextRecord {
  estimated_tokens: number;
  max_context_tokens: number;
}

export interface CompactionResult {
  folded_messages: number;
  before_tokens: number;
  after_tokens: number;
}

export interface ModelRecord {
  id: string;
  name?: string;
  healthy: boolean | null;
  input_modalities?: string[];
  supports_vision?: boolean;
  tool_mode?: string;
  /** The installation's default model, the one a conversation without its own model is answered by. */
  is_default?: boolean;
}

/** The fields of a skill the chat reads; the whole record belongs to the skills feature. */
export interface ChatSkill {
  id: string;
  name: string;
  description: string;
  icon?: string | null;
  source?: string;
  builtin_key?: string | null;
  is_default?: boolean;
}

export interface DocumentRef {
  source: string;
  id: string;
}

export interface ChatAsset {
  id: string;
  kind: 'attachment' | 'file' | 'artifact';
  title: string;
  filename: string;
  mime: string;
  size_bytes: number;
  created_at: string;
  message_id: string | null;
  view: DocumentRef;
  download_url: string;
}

export interface ArtifactRecord {
  artifact_id: string;
  title: string;
  kind: 'html' | 'markdown' | 'svg' | 'text';
  version: number;
  view: DocumentRef;
  download_url: string;
  share_path: string;
  share_url: string | null;
  visibility: 'private' | 'internal' | 'link';
  expires_at: string | null;
}

export interface UploadedAttachment {
  id: string;
  filename?: string;
}

export interface ListAnswer<T> {
  items: T[];
}

export interface NewConversation {
  projectId?: string | null;
  skillId?: string | null;
  model?: string | null;
}
