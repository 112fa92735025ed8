// Whether an inline rename is worth a request: only a non-blank title that differs from the current one is.

/** The title to send, or null when the rename changes nothing. */
export function renamedTitle(typed: string, current: string): string | null {
  const title = typed.trim();
  return title === '' || title === current ? null : title;
}
