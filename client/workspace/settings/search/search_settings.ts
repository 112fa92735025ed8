// The settings search: a field matches when its translated label or hint contains the query, without regard to
// letter case; results keep the index order. A blank query is no search at all.
import type { IndexedField, IndexedSection, SectionId } from './settings_index';

export interface SearchResult {
  section: SectionId;
  field: IndexedField;
}

/** The query the field's text stands for, or null when it is blank. */
export function searchQuery(text: string): string | null {
  const query = text.trim().toLowerCase();
  return query === '' ? null : query;
}

export function searchSettings(
  index: readonly IndexedSection[],
  query: string,
  translate: (key: string) => string,
): SearchResult[] {
  return index.flatMap((section) =>
    section.fields
      .filter(
        (field) =>
          translate(field.labelKey).toLowerCase().includes(query) ||
          translate(field.hintKey).toLowerCase().includes(query),
      )
      .map((field) => ({ section: section.id, field })),
  );
}
