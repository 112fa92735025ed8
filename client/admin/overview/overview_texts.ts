// The Overview page's own texts, in English in every language, like the other live routing pages; shared
// texts (health names) come from the catalogue.
export const OVERVIEW_TEXTS = {
  title: 'Overview',
  description: 'Live routing metrics across every configured endpoint.',
  refreshing: (seconds: number) => `Refreshing every ${seconds}s`,
  activeUsers: 'Active users 24h',
  inFlight: 'In-flight',
  requests: 'Requests',
  requestsHint: (minutes: number) => `last ${minutes} min window`,
  errors: 'Errors',
  ttft: 'TTFT p50',
  ms: 'ms',
  tokens: 'Tokens/s avg',
  trend: (points: number) => `Tokens/s — last ${points} samples`,
  trendLabel: 'Tokens per second over the last five minutes',
  endpoints: 'Endpoints',
  columns: {
    endpoint: 'Endpoint',
    models: 'Models',
    inFlight: 'In-flight',
    tokens: 'Tokens/s',
    ttft: 'TTFT p50',
    lastError: 'Last error',
  },
  disabled: 'disabled',
  msSuffix: (value: string) => `${value} ms`,
};
