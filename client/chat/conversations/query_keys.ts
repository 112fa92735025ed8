// The chat's query keys, in one place. Invalidating a key also invalidates every key that begins with it, so
// `chatKeys.conversation(id)` covers that conversation's context as well.
export const chatKeys = {
  conversations: () => ['conversations'] as const,
  conversation: (id: string) => ['conversation', id] as const,
  context: (id: string) => ['conversation', id, 'context'] as const,
  models: () => ['models'] as const,
  allAssets: () => ['chat-assets'] as const,
  assets: (id: string) => ['chat-assets', id] as const,
  artifact: (id: string) => ['artifact', id] as const,
  projects: () => ['projects', 'list'] as const,
};
