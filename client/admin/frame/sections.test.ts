import { describe, expect, it } from 'vitest';
import { activeSection, groupOf, matchedSection } from './sections';

describe('active section', () => {
  it.each<[string, string | null, string, string]>([
    ['/admin', null, 'setup', 'overview'],
    ['/admin/', null, 'setup', 'overview'],
    ['/admin/nothing-here', null, 'setup', 'overview'],
    ['/administration', null, 'setup', 'overview'],
    ['/admin/setup', 'setup', 'setup', 'overview'],
    ['/admin/server', 'server', 'server', 'overview'],
    ['/admin/users', 'users', 'users', 'access'],
    ['/admin/security', 'security', 'security', 'access'],
    ['/admin/endpoints', 'endpoints', 'endpoints', 'models'],
    ['/admin/knowledge', 'knowledge', 'knowledge', 'knowledge'],
    ['/admin/knowledge/kb-1', 'knowledge', 'knowledge', 'knowledge'],
    ['/admin/knowledge/база знаний', 'knowledge', 'knowledge', 'knowledge'],
    ['/admin/usage', 'usage', 'usage', 'compliance'],
    ['/admin/settings', 'settings', 'settings', 'settings'],
    ['/ADMIN/settings', null, 'setup', 'overview'],
    ['/chat/admin/settings', null, 'setup', 'overview'],
  ])('%s matches %s, shows %s in group %s', (path, matched, active, group) => {
    expect(matchedSection(path)).toBe(matched);
    expect(activeSection(path)).toBe(active);
    expect(groupOf(activeSection(path)).group).toBe(group);
  });
});
