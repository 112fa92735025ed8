// How a tool call is named on its row: the catalogue label of a known tool, else its raw name made
// readable; and the one argument that says what the call was about.
import type { TFunction } from 'i18next';
import { isKnownToolName } from '../../core/tool_names';

const KEY_ARGUMENTS = ['query', 'q', 'question', 'path', 'filename', 'url', 'expression'];

export function toolDisplayName(name: string, t: TFunction): string {
  if (isKnownToolName(name)) return t(`chat:tool.names.${name}`);
  const readable = name.replace(/[_-]/g, ' ').trim();
  return readable.charAt(0).toUpperCase() + readable.slice(1);
}

const nonEmptyText = (value: unknown): value is string => typeof value === 'string' && value.trim() !== '';

/** The first non-empty text among the usual argument names, else among all arguments; white space collapsed. */
export function toolKeyArgument(args: unknown): string | null {
  if (typeof args !== 'object' || args === null || Array.isArray(args)) return null;
  const record = args as Record<string, unknown>;
  const named = KEY_ARGUMENTS.map((key) => (Object.hasOwn(record, key) ? record[key] : undefined)).find(
    nonEmptyText,
  );
  const value = named ?? Object.values(record).find(nonEmptyText);
  return value === undefined ? null : value.replace(/\s+/g, ' ').trim();
}
