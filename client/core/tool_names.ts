// Tools the interface knows by name: each has a label under the chat catalogue's "tool.names" and its own icon.
export const KNOWN_TOOL_NAMES = [
  'kb_search',
  'document_read',
  'read_document',
  'project_search',
  'attachment_read',
  'web_search',
  'file_create',
  'python_run',
  'artifact_create',
] as const;

export type KnownToolName = (typeof KNOWN_TOOL_NAMES)[number];

export function isKnownToolName(name: string): name is KnownToolName {
  return (KNOWN_TOOL_NAMES as readonly string[]).includes(name);
}
