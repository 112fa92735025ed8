// Every query key of the console in one place, general to specific, so that invalidating a key refreshes every
// key that begins with it (the endpoint list takes each endpoint's metrics along).
export const adminKeys = {
  all: ['admin'] as const,
  status: ['admin', 'status'] as const,
  overviewMetrics: ['admin', 'metrics', 'overview'] as const,
  systemMetrics: ['admin', 'system', 'metrics'] as const,
  endpoints: ['admin', 'endpoints'] as const,
  endpointMetrics: (id: string) => ['admin', 'endpoints', id, 'metrics'] as const,
  settings: ['admin', 'settings'] as const,
  users: ['admin', 'users'] as const,
  userPage: (query: object) => ['admin', 'users', query] as const,
  departments: ['admin', 'departments'] as const,
  roles: ['admin', 'roles'] as const,
  skills: ['admin', 'skills'] as const,
  usage: ['admin', 'usage'] as const,
  usageRows: (query: object) => ['admin', 'usage', query] as const,
  usageSummary: ['admin', 'usage', 'summary'] as const,
  audit: ['admin', 'audit'] as const,
  auditPage: (filter: object) => ['admin', 'audit', filter] as const,
  auditSinks: ['admin', 'audit', 'sinks'] as const,
};

/** How often the live pages ask again while they are shown. */
export const METRICS_POLL_MS = 5000;
