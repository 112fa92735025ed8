// The console's sections in their groups, and which of them an address shows. The active section is a function
// of the address alone, so a reload or a shared link opens the same page.
export const SECTION_GROUPS = [
  { group: 'overview', sections: ['setup', 'overview', 'server'] },
  { group: 'access', sections: ['users', 'departments', 'roles', 'security'] },
  { group: 'models', sections: ['endpoints', 'skills'] },
  { group: 'knowledge', sections: ['knowledge', 'connectors'] },
  { group: 'compliance', sections: ['audit', 'compliance', 'usage'] },
  { group: 'settings', sections: ['settings'] },
] as const;

type SectionGroup = (typeof SECTION_GROUPS)[number];
export type GroupKey = SectionGroup['group'];
export type SectionKey = SectionGroup['sections'][number];

export const LANDING_PATH = '/admin/setup';

/** Sections in the order they are matched against the address. */
const SECTION_ORDER: readonly SectionKey[] = SECTION_GROUPS.flatMap((entry) => entry.sections);

export function sectionPath(section: SectionKey): string {
  return `/admin/${section}`;
}

/**
 * The first section whose address begins the path. A plain prefix test, as the console's addresses are built:
 * "/admin/knowledge/ID" belongs to `knowledge`. Null when the path names no section.
 */
export function matchedSection(pathname: string): SectionKey | null {
  return SECTION_ORDER.find((section) => pathname.startsWith(sectionPath(section))) ?? null;
}

export function activeSection(pathname: string): SectionKey {
  return matchedSection(pathname) ?? 'setup';
}

export function groupOf(section: SectionKey): SectionGroup {
  // Every section belongs to exactly one group of the table, so the search always succeeds.
  return SECTION_GROUPS.find((entry) => (entry.sections as readonly SectionKey[]).includes(section))!;
}
