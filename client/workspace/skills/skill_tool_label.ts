// A tool a skill may use, as its badge names it: the catalogue label for known tools, the raw name otherwise.
import type { TFunction } from 'i18next';
import { isKnownToolName } from '../../core/tool_names';

export function skillToolLabel(name: string, t: TFunction): string {
  return isKnownToolName(name) ? t(`chat:tool.names.${name}`) : name;
}
