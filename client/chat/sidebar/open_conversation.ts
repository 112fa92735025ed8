// Which conversation the address shows: the first path segment after "/chat/", as the router decodes it.

export function openConversationId(pathname: string): string | null {
  const segment = /^\/chat\/([^/]+)/.exec(pathname)?.[1];
  if (segment === undefined) return null;
  try {
    return decodeURIComponent(segment);
  } catch {
    return segment;
  }
}

export const conversationPath = (id: string) => `/chat/${encodeURIComponent(id)}`;
