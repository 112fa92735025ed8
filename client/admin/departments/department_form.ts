// The department editor's form, the body it sends and how the table shows a department's instructions.

import type { DepartmentRecord } from '../api/accounts';

export interface DepartmentForm {
  name: string;
  instructions: string;
}

export const NEW_DEPARTMENT_FORM: DepartmentForm = { name: '', instructions: '' };

export function departmentFormFrom(record: DepartmentRecord): DepartmentForm {
  return { name: record.name, instructions: record.instructions ?? '' };
}

/** The name is trimmed; the instructions go to the model exactly as typed, so they are sent as they stand. */
export function departmentWriteBody(form: DepartmentForm) {
  return { name: form.name.trim(), instructions: form.instructions };
}

const PREVIEW_LENGTH = 90;

/**
 * The instructions on one line: every run of white space one blank, trimmed, cut after 90 characters with
 * "…". Null when nothing is left, so the table can say there are none.
 */
export function instructionsPreview(instructions: string | null): string | null {
  const line = (instructions ?? '').replace(/\s+/g, ' ').trim();
  if (!line) return null;
  const characters = Array.from(line);
  return characters.length > PREVIEW_LENGTH ? `${characters.slice(0, PREVIEW_LENGTH).join('')}…` : line;
}
