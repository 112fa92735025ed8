// The shapes of the console's answers, as the workspace server sends them. Numbers the server may not know are
// null; whole objects of host figures may be absent.

export interface ModelEntry {
  id: string;
  aliases?: string[];
  context_length?: number | null;
  tool_mode?: string | null;
  supports_vision?: boolean | null;
}

export interface EndpointRecord {
  id: string;
  name: string;
  base_url: string;
  enabled: boolean;
  weight: number;
  api_key_set: boolean;
  healthy: boolean | null;
  last_checked_at: string | null;
  last_error: string | null;
  request_overrides: Record<string, unknown> | null;
  models: ModelEntry[];
}

export interface EndpointWriteBody {
  name: string;
  base_url: string;
  enabled: boolean;
  weight: number;
  request_overrides: Record<string, unknown>;
  api_key?: string;
}

export interface ProbeResult {
  error?: string | null;
  ttft_ms?: number | null;
  tokens_per_s?: number | null;
  supports_thinking_toggle?: boolean | null;
  models?: ModelEntry[];
}

export interface MetricsBlock {
  window_minutes: number;
  in_flight: number;
  requests_total: number;
  errors_total: number;
  ttft_ms: { p50: number | null };
  tokens_per_s: { avg: number | null };
}

export interface EndpointMetrics extends MetricsBlock {
  per_model: Record<string, MetricsBlock>;
}

export interface OverviewMetrics extends MetricsBlock {
  active_users_24h: number;
}

export type ReadinessState = 'ok' | 'warn' | 'blocked' | 'off';

export interface StatusReport {
  endpoints: { state: string; total: number; healthy: number; unchecked: number };
  models: { total: number };
  default_model_set: boolean;
  knowledge: { kbs: number; documents_ready: number; documents_error: number };
  org: { users: number; departments: number };
  web_search: { enabled: boolean; configured: boolean };
  code_execution: { enabled: boolean; sandbox: string };
  database: { engine: string };
  backups: { visible: boolean };
}

export interface EngineFigures {
  kind: string;
  gpu_cache_usage: number | null;
  requests_running: number | null;
  requests_waiting: number | null;
  prompt_tokens_total: number | null;
  generation_tokens_total: number | null;
}

export interface EndpointLoad {
  id: string;
  name: string;
  base_url: string;
  enabled: boolean;
  healthy: boolean | null;
  in_flight: number;
  ttft_ms: { p50: number | null; p95: number | null };
  tokens_per_s: { avg: number | null };
  requests: { total: number; errors: number };
  last_error: string | null;
  engine: EngineFigures | null;
}

export interface SystemMetrics {
  core: { version: string; uptime_s: number; started_at: string; sandbox: string };
  host: {
    cpu?: {
      percent: number | null;
      load_1: number | null;
      load_5: number | null;
      load_15: number | null;
      cores: number | null;
    };
    memory?: {
      used_bytes: number | null;
      total_bytes: number | null;
      process_rss_bytes: number | null;
      limit_bytes?: number | null;
    };
    disk?: { free_bytes: number | null; total_bytes: number | null; path: string | null };
  };
  database: { size_bytes: number | null; engine: string };
  endpoints: EndpointLoad[];
}
