// The key of the frame that holds the routed content: one per section, and one per conversation in chat, so
// moving inside a section keeps the frame while a new section (or conversation) replaces it.

export function routeFrameKey(pathname: string): string {
  const segments = pathname.split('/').filter((segment) => segment !== '');
  const [section, detail] = segments;
  if (section === undefined) return 'chat/';
  if (section === 'chat') return `chat/${detail ?? ''}`;
  return section;
}
